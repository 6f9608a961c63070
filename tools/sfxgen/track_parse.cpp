// Reading music tracks (.mus): settings, instruments, kits, phrases, channels and the song.
#include <cctype>
#include <set>

#include "track_data.hpp"

namespace sfxgen {

namespace {

constexpr int kMaxSoundId = 999;
constexpr int kMaxRowsPerBeat = 16;
constexpr double kLongestEcho = 2.0;  // seconds between repeats

const std::set<std::string>& top_keys() {
    static const std::set<std::string> keys = {"id",  "seed",   "peak",    "tempo", "instrument",
                                               "kit", "phrase", "channel", "song"};
    return keys;
}

bool is_identifier(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    // parse_track looks for a top-level key before anything else, so a channel with such a name
    // could never have its own line under 'song'. The word that starts a layer is refused too.
    return !top_keys().count(s) && s != "layer";
}

bool number_word(const std::string& w, double lo, double hi, double& out) {
    // A number outside the range has already been written to out, so the caller must give up on
    // false and not use the value.
    return parse_number(w, out) && out >= lo && out <= hi;
}

bool parse_top(const SourceLine& line, Track& track, std::string& block, std::string& error) {
    const auto& w = line.words;
    const std::string& key = w[0];
    // Any top-level line ends the open block. Only song, instrument and phrase open a new one, so
    // an indented-looking line after a kit or channel is an unknown key.
    block.clear();
    if (key == "id" || key == "seed" || key == "peak") {
        double lo = key == "peak" ? -40 : 0, hi = key == "id"     ? kMaxSoundId
                                                  : key == "peak" ? 0
                                                                  : 1e9;
        double& out = key == "id" ? track.id : key == "seed" ? track.seed : track.peak;
        if (w.size() != 2 || !number_word(w[1], lo, hi, out)) {
            error = "'" + key + "' takes one number from " + std::to_string(lo) + " to " +
                    std::to_string(hi);
            return false;
        }
        return true;
    }
    if (key == "tempo") {
        // The tempo starts at 0 and accepted values are at least 20, so above 0 means already set.
        // It must not change later, since times written in rows are turned into seconds as they
        // are read.
        if (track.tempo > 0.0) {
            error = "'tempo' is given twice";
            return false;
        }
        double rpb = 4;
        if (w.size() < 2 || w.size() > 3 || !number_word(w[1], 20, 400, track.tempo) ||
            (w.size() == 3 && !number_word(w[2], 1, kMaxRowsPerBeat, rpb))) {
            error = "'tempo' takes beats per minute (20 to 400) and rows per beat (1 to 16)";
            return false;
        }
        // A fraction is cut off: 4.5 rows per beat becomes 4. At tempo 120 with 4 rows per beat, a
        // row lasts 60 / 480 = 0.125 s.
        track.rows_per_beat = static_cast<int>(rpb);
        return true;
    }
    if (key == "song") {
        if (w.size() != 1) {
            error = "'song' stands alone; its channel lines follow";
            return false;
        }
        block = "song";
        return true;
    }
    if (w.size() < 2 || !is_identifier(w[1])) {
        error = "'" + key + "' needs a name (letters, digits, _)";
        return false;
    }
    const std::string& name = w[1];
    if (key == "instrument") {
        if (w.size() != 2) {
            error = "'instrument' takes only a name";
            return false;
        }
        // Without a tempo row_seconds() is 0, and parse_time would then refuse a time such as "3r"
        // in the instrument's lines.
        if (track.tempo <= 0.0) {
            error = "'tempo' must come before the instruments";
            return false;
        }
        // Instruments and kits share one set of names, because a channel names either without
        // saying which.
        if (track.instruments.count(name) || track.kits.count(name)) {
            error = "'" + name + "' is defined twice";
            return false;
        }
        track.instruments[name].decl = line;
        block = "instrument " + name;
        return true;
    }
    if (key == "kit") {
        if (track.instruments.count(name) || track.kits.count(name)) {
            error = "'" + name + "' is defined twice";
            return false;
        }
        Kit& kit = track.kits[name];
        kit.decl = line;
        for (size_t i = 2; i < w.size(); ++i) {
            if (w[i].size() < 3 || w[i][1] != '=' ||
                !std::islower(static_cast<unsigned char>(w[i][0])) ||
                !is_identifier(w[i].substr(2))) {
                error = "kit entries are letter=instrument ('" + w[i] + "')";
                return false;
            }
            // The instrument need not exist yet; parse_track checks the names once all lines are
            // read. A letter given again replaces the earlier entry.
            kit.hits[w[i][0]] = w[i].substr(2);
        }
        if (kit.hits.empty()) {
            error = "a kit needs at least one letter=instrument";
            return false;
        }
        return true;
    }
    if (key == "phrase") {
        if (track.phrases.count(name)) {
            error = "phrase '" + name + "' is defined twice";
            return false;
        }
        Phrase& phrase = track.phrases[name];
        phrase.decl = line;
        if (w.size() == 3) {
            double step = 0;
            if (w[2].size() < 2 || w[2][0] != '/' || !number_word(w[2].substr(1), 1, 256, step)) {
                error = "a phrase's step is written /ROWS ('" + w[2] + "')";
                return false;
            }
            // The fraction is dropped here too, and the lower limit of 1 keeps every token at
            // least one row long.
            phrase.step = static_cast<int>(step);
        } else if (w.size() > 3) {
            error = "'phrase' takes a name and an optional /ROWS";
            return false;
        }
        block = "phrase " + name;
        return true;
    }
    if (key == "channel") {
        Channel c;
        c.decl = line;
        if ((w.size() != 3 && w.size() != 4) || !is_identifier(w[2]) ||
            (w.size() == 4 && !number_word(w[3], 0, 8, c.volume))) {
            error = "'channel' takes a name, an instrument or kit, and a volume (0 to 8)";
            return false;
        }
        if (track.channel(name)) {
            error = "channel '" + name + "' is defined twice";
            return false;
        }
        // Whether this names an instrument or a kit is settled later, in channel_events, so a
        // channel may be declared before either.
        c.instrument = w[2];
        track.channels.push_back({name, c});
        return true;
    }
    return true;
}

bool parse_instrument_line(const SourceLine& line, double row_seconds, Instrument& inst,
                           std::string& error) {
    const auto& w = line.words;
    if (w[0] == "chord") {
        if (w.size() == 2 && w[1] == "poly") {
            inst.chord = Instrument::Chord::Poly;
            return true;
        }
        // On a bad step parse_time leaves its own message in error, which the general one below
        // replaces. The test for above 0 matters because render_event divides by arp_step.
        if ((w.size() == 3 || w.size() == 4) && w[1] == "arp" &&
            parse_time(w[2], row_seconds, inst.arp_step, error) && inst.arp_step > 0.0) {
            const std::string dir = w.size() == 4 ? w[3] : "up";
            if (dir == "up" || dir == "down" || dir == "updown") {
                inst.chord = dir == "up"     ? Instrument::Chord::ArpUp
                             : dir == "down" ? Instrument::Chord::ArpDown
                                             : Instrument::Chord::ArpUpDown;
                return true;
            }
        }
        error = "'chord' takes 'poly', or 'arp STEP' and up, down or updown";
        return false;
    }
    if (w[0] == "echo") {
        if (w.size() == 4 && parse_time(w[1], row_seconds, inst.echo_delay, error) &&
            inst.echo_delay <= kLongestEcho && number_word(w[2], 0, 0.95, inst.echo_feedback) &&
            number_word(w[3], 0, 1, inst.echo_mix)) {
            return true;
        }
        error = "'echo' takes a delay (up to 2 s), a feedback (0 to 0.95) and a mix (0 to 1)";
        return false;
    }
    if (w[0] == "layer") {
        // Starts an empty layer; the lines that follow fill it until the next 'layer'.
        inst.voice.emplace_back();
        return true;
    }
    // The first layer may be left implicit: a layer setting with no 'layer' line before it creates
    // one. Chord and echo lines return earlier and do not, as they belong to the whole instrument.
    if (inst.voice.empty()) inst.voice.emplace_back();
    return parse_layer_line(w, row_seconds, inst.voice.back(), error);
}

}  // namespace

bool parse_track(const std::vector<SourceLine>& lines, Track& track, std::string& error) {
    // The open block as its kind and name, such as "phrase riff", or empty outside a block. It is
    // carried from line to line and decides who reads a line that has no top-level key.
    std::string block;
    for (const SourceLine& line : lines) {
        std::string message;
        bool ok = true;
        // Safe to index, because read_source drops lines without words.
        const std::string& key = line.words[0];
        if (top_keys().count(key)) {
            ok = parse_top(line, track, block, message);
        } else if (block.rfind("instrument ", 0) == 0) {
            // The number skips "instrument " and leaves the name. parse_top has already created
            // the entry, so the lookup does not add a new one.
            ok = parse_instrument_line(line, track.row_seconds(),
                                       track.instruments[block.substr(11)], message);
        } else if (block.rfind("phrase ", 0) == 0) {
            for (const std::string& word : line.words) {
                // A bar line is only for the eye: it makes no token and takes up no rows. Each
                // token keeps its source line, so that channel_events can point at a wrong note
                // later.
                if (word != "|") track.phrases[block.substr(7)].tokens.push_back({word, line});
            }
        } else if (block == "song") {
            // A channel must be declared above the song line that uses it, whereas the phrases in
            // the order are looked up only after parsing.
            Channel* c = track.channel(key);
            if (!c) {
                message = "'" + key + "' is not a declared channel";
                ok = false;
            } else {
                std::string order;
                for (size_t i = 1; i < line.words.size(); ++i) order += line.words[i] + " ";
                // Joining the words lets a group contain spaces, but it must close on the same
                // line. expand_order appends, so a second line for the same channel continues its
                // play order.
                ok = expand_order(order, c->order, message);
            }
        } else {
            message = "unknown key '" + key + "'";
            ok = false;
        }
        if (!ok) {
            error = line.where(message);
            return false;
        }
    }
    const std::string file = lines.empty() ? std::string("track") : lines.front().file;
    // The id starts at -1 and the tempo at 0, values the parser does not accept, so they show a
    // missing line. build_track relies on there being at least one channel.
    if (track.id < 0.0 || track.tempo <= 0.0 || track.channels.empty()) {
        error = file + ": a track needs an 'id', a 'tempo' and channels";
        return false;
    }
    for (auto& [name, inst] : track.instruments) {
        // Happens when an instrument has no lines, or only chord and echo lines.
        if (inst.voice.empty()) {
            error = inst.decl.where("instrument '" + name + "' has no layers");
            return false;
        }
        for (const Layer& layer : inst.voice) {
            if (!check_layer(layer, true, error)) {
                error = inst.decl.where(error);
                return false;
            }
        }
    }
    for (const auto& [name, kit] : track.kits) {
        for (const auto& [letter, inst] : kit.hits) {
            // Checked after the last line so that a kit may stand above its instruments.
            // render_event relies on this when it looks up a drum hit.
            if (!track.instruments.count(inst)) {
                error = kit.decl.where("kit '" + name + "' names no instrument '" + inst + "'");
                return false;
            }
        }
    }
    return true;
}

}  // namespace sfxgen
