// Music tracks (.mus): instruments, drum kits, phrases of notes, and a play order per channel.
// The whole song loops: what rings on past its end is folded back onto its start.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "dsp.hpp"
#include "notation.hpp"
#include "source.hpp"
#include "voice.hpp"

namespace sfxgen {

namespace {

constexpr double kMusicPeakDb = -3.0;  // default ceiling of a track, dBFS
constexpr double kGhostVelocity = 0.7;  // level of a drum hit written in lower case
constexpr int kMaxSoundId = 999;
constexpr int kMaxRowsPerBeat = 16;

struct Instrument {
    enum class Chord { Poly, ArpUp, ArpDown, ArpUpDown };
    Voice voice;
    Chord chord = Chord::Poly;
    double arp_step = 0.0;  // seconds per arpeggio note
    double echo_delay = 0.0, echo_feedback = 0.0, echo_mix = 0.0;
    SourceLine decl;
};

struct Kit {
    std::map<char, std::string> hits;  // lower-case letter -> instrument name
    SourceLine decl;
};

struct Token {
    std::string text;
    SourceLine line;
};

struct Phrase {
    std::vector<Token> tokens;
    int step = 1;  // rows per token
    SourceLine decl;
};

struct Channel {
    std::string instrument;  // an instrument or a kit
    double volume = 1.0;
    std::vector<OrderItem> order;
    SourceLine decl;
};

struct Track {
    double id = -1.0, seed = -1.0, peak = kMusicPeakDb;
    double tempo = 0.0;
    int rows_per_beat = 4;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Kit> kits;
    std::map<std::string, Phrase> phrases;
    std::vector<std::pair<std::string, Channel>> channels;  // in the order declared

    double row_seconds() const { return tempo > 0.0 ? 60.0 / (tempo * rows_per_beat) : 0.0; }
    Channel* channel(const std::string& name) {
        for (auto& [n, c] : channels) {
            if (n == name) return &c;
        }
        return nullptr;
    }
};

// A sounding note (or chord) of a channel, from its start row to its end row.
struct Event {
    int start = 0, end = 0;
    std::vector<int> notes;  // MIDI; for kit hits: empty
    std::string instrument;
    double velocity = 1.0;
};

const std::set<std::string>& top_keys() {
    static const std::set<std::string> keys = {"id",   "seed",  "peak",    "tempo", "instrument",
                                               "kit",  "phrase", "channel", "song"};
    return keys;
}

bool is_identifier(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return !top_keys().count(s) && s != "layer";
}

bool number_word(const std::string& w, double lo, double hi, double& out) {
    return parse_number(w, out) && out >= lo && out <= hi;
}

bool parse_top(const SourceLine& line, Track& track, std::string& block, std::string& error) {
    const auto& w = line.words;
    const std::string& key = w[0];
    block.clear();
    if (key == "id" || key == "seed" || key == "peak") {
        double lo = key == "peak" ? -40 : 0, hi = key == "id" ? kMaxSoundId : key == "peak" ? 0 : 1e9;
        double& out = key == "id" ? track.id : key == "seed" ? track.seed : track.peak;
        if (w.size() != 2 || !number_word(w[1], lo, hi, out)) {
            error = "'" + key + "' takes one number from " + std::to_string(lo) + " to " +
                    std::to_string(hi);
            return false;
        }
        return true;
    }
    if (key == "tempo") {
        double rpb = 4;
        if (w.size() < 2 || w.size() > 3 || !number_word(w[1], 20, 400, track.tempo) ||
            (w.size() == 3 && !number_word(w[2], 1, kMaxRowsPerBeat, rpb))) {
            error = "'tempo' takes beats per minute (20 to 400) and rows per beat (1 to 16)";
            return false;
        }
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
        if (track.tempo <= 0.0) {
            error = "'tempo' must come before the instruments";
            return false;
        }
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
            if (w[i].size() < 3 || w[i][1] != '=' || !std::islower(static_cast<unsigned char>(w[i][0])) ||
                !is_identifier(w[i].substr(2))) {
                error = "kit entries are letter=instrument ('" + w[i] + "')";
                return false;
            }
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
            number_word(w[2], 0, 0.95, inst.echo_feedback) &&
            number_word(w[3], 0, 1, inst.echo_mix)) {
            return true;
        }
        error = "'echo' takes a delay, a feedback (0 to 0.95) and a mix (0 to 1)";
        return false;
    }
    if (w[0] == "layer") {
        inst.voice.emplace_back();
        return true;
    }
    if (inst.voice.empty()) inst.voice.emplace_back();
    return parse_layer_line(w, row_seconds, inst.voice.back(), error);
}

bool parse_track(const std::vector<SourceLine>& lines, Track& track, std::string& error) {
    std::string block;
    for (const SourceLine& line : lines) {
        std::string message;
        bool ok = true;
        const std::string& key = line.words[0];
        if (top_keys().count(key)) {
            ok = parse_top(line, track, block, message);
        } else if (block.rfind("instrument ", 0) == 0) {
            ok = parse_instrument_line(line, track.row_seconds(),
                                       track.instruments[block.substr(11)], message);
        } else if (block.rfind("phrase ", 0) == 0) {
            for (const std::string& word : line.words) {
                if (word != "|") track.phrases[block.substr(7)].tokens.push_back({word, line});
            }
        } else if (block == "song") {
            Channel* c = track.channel(key);
            if (!c) {
                message = "'" + key + "' is not a declared channel";
                ok = false;
            } else {
                std::string order;
                for (size_t i = 1; i < line.words.size(); ++i) order += line.words[i] + " ";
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
    if (track.id < 0.0 || track.tempo <= 0.0 || track.channels.empty()) {
        error = file + ": a track needs an 'id', a 'tempo' and channels";
        return false;
    }
    for (auto& [name, inst] : track.instruments) {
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
            if (!track.instruments.count(inst)) {
                error = kit.decl.where("kit '" + name + "' names no instrument '" + inst + "'");
                return false;
            }
        }
    }
    return true;
}

// Turns a channel's play order into its events; `rows` receives its length in rows.
bool channel_events(const Track& track, const std::string& name, const Channel& channel,
                    std::vector<Event>& events, int& rows, std::string& error) {
    const Kit* kit = nullptr;
    if (auto k = track.kits.find(channel.instrument); k != track.kits.end()) kit = &k->second;
    if (!kit && !track.instruments.count(channel.instrument)) {
        error = channel.decl.where("'" + channel.instrument + "' is no instrument or kit");
        return false;
    }
    if (channel.order.empty()) {
        error = channel.decl.where("channel '" + name + "' has no play order in 'song'");
        return false;
    }
    rows = 0;
    Event* open = nullptr;  // the melodic note still sounding
    auto close = [&]() {
        if (open) open->end = rows;
        open = nullptr;
    };
    for (const OrderItem& item : channel.order) {
        const auto p = track.phrases.find(item.phrase);
        if (p == track.phrases.end()) {
            error = channel.decl.where("no phrase '" + item.phrase + "' for channel '" + name + "'");
            return false;
        }
        for (const Token& token : p->second.tokens) {
            const std::string& t = token.text;
            if (t == ".") {
                // holds whatever sounds
            } else if (t == "-") {
                close();
            } else if (kit) {
                for (char c : t) {
                    const auto hit = kit->hits.find(static_cast<char>(std::tolower(c)));
                    if (hit == kit->hits.end()) {
                        error = token.line.where("'" + std::string(1, c) + "' is not in kit '" +
                                                 channel.instrument + "'");
                        return false;
                    }
                    events.push_back({rows, rows + 1, {}, hit->second,
                                      std::islower(static_cast<unsigned char>(c)) ? kGhostVelocity : 1.0});
                }
            } else {
                Event e{rows, rows, {}, channel.instrument, 1.0};
                if (!parse_chord(t, e.notes, error)) {
                    error = token.line.where(error);
                    return false;
                }
                for (int& n : e.notes) n += item.transpose;
                close();
                events.push_back(e);
                open = &events.back();
            }
            rows += p->second.step;
        }
    }
    close();
    return true;
}

// Adds one event into `buf`.
void render_event(const Track& track, const Event& e, uint64_t seed, std::vector<float>& buf) {
    const Instrument& inst = track.instruments.at(e.instrument);
    const double row_s = track.row_seconds();
    const size_t start = static_cast<size_t>(std::lround(e.start * row_s * kSampleRate));
    NoteOn note;
    note.seed = seed;
    note.velocity = e.velocity;
    if (e.notes.empty()) {  // a drum hit: its own pitch, its own length
        render_voice(inst.voice, note, buf, start);
        return;
    }
    const double length = (e.end - e.start) * row_s;
    if (inst.chord == Instrument::Chord::Poly || e.notes.size() == 1) {
        note.gate = length;
        note.velocity /= std::sqrt(static_cast<double>(e.notes.size()));
        for (size_t i = 0; i < e.notes.size(); ++i) {
            note.hz = midi_to_hz(e.notes[i]);
            note.seed = mix_seed(seed, i);
            render_voice(inst.voice, note, buf, start);
        }
        return;
    }
    std::vector<int> cycle = e.notes;
    if (inst.chord == Instrument::Chord::ArpDown) std::reverse(cycle.begin(), cycle.end());
    if (inst.chord == Instrument::Chord::ArpUpDown) {
        for (size_t i = e.notes.size() - 1; i-- > 1;) cycle.push_back(e.notes[i]);
    }
    const int steps = std::max(1, static_cast<int>(std::floor(length / inst.arp_step + 1e-6)));
    note.gate = inst.arp_step;
    for (int s = 0; s < steps; ++s) {
        note.hz = midi_to_hz(cycle[s % cycle.size()]);
        note.seed = mix_seed(seed, s);
        const size_t at = start + static_cast<size_t>(std::lround(s * inst.arp_step * kSampleRate));
        render_voice(inst.voice, note, buf, at);
    }
}

}  // namespace

bool build_track(const std::vector<SourceLine>& lines, const std::string& name, Sound& sound,
                 std::string& error) {
    Track track;
    if (!parse_track(lines, track, error)) return false;

    std::vector<std::vector<Event>> events(track.channels.size());
    int song_rows = -1;
    for (size_t c = 0; c < track.channels.size(); ++c) {
        const auto& [cname, channel] = track.channels[c];
        int rows = 0;
        if (!channel_events(track, cname, channel, events[c], rows, error)) return false;
        if (song_rows >= 0 && rows != song_rows) {
            error = channel.decl.where("channel '" + cname + "' lasts " + std::to_string(rows) +
                                       " rows, the first channel " + std::to_string(song_rows));
            return false;
        }
        song_rows = rows;
    }

    const uint64_t seed = track.seed >= 0.0 ? static_cast<uint64_t>(track.seed)
                                            : mix_seed(0x3A7, static_cast<uint64_t>(track.id));
    const size_t song_samples =
        static_cast<size_t>(std::lround(song_rows * track.row_seconds() * kSampleRate));
    std::vector<float> mix(song_samples, 0.0f);
    for (size_t c = 0; c < track.channels.size(); ++c) {
        const Channel& channel = track.channels[c].second;
        std::vector<float> buf(song_samples, 0.0f);
        for (size_t i = 0; i < events[c].size(); ++i) {
            render_event(track, events[c][i], mix_seed(seed, c * 1000003 + i), buf);
        }
        if (const auto it = track.instruments.find(channel.instrument);
            it != track.instruments.end()) {
            apply_echo(buf, it->second.echo_delay, it->second.echo_feedback, it->second.echo_mix);
        }
        if (mix.size() < buf.size()) mix.resize(buf.size(), 0.0f);
        for (size_t i = 0; i < buf.size(); ++i) mix[i] += static_cast<float>(buf[i] * channel.volume);
    }
    remove_dc(mix);
    // Seamless loop: what rings past the end sounds again over the start.
    for (size_t i = song_samples; i < mix.size() && song_samples > 0; ++i) {
        mix[i % song_samples] += mix[i];
    }
    mix.resize(song_samples);
    soft_limit(mix, track.peak);

    sound.id = static_cast<int>(track.id);
    sound.name = name;
    sound.streamed = true;
    sound.samples = std::move(mix);
    return true;
}

}  // namespace sfxgen
