// Music tracks (.mus): instruments, drum kits, phrases of notes, and a play order per channel.
// The whole song loops: what rings on past its end is folded back onto its start.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "dsp.hpp"
#include "track_data.hpp"

namespace sfxgen {

namespace {

constexpr double kMusicLoudnessDb = -17.0;  // average (RMS) level every track is brought to
constexpr double kGhostVelocity = 0.7;      // level of a drum hit written in lower case
constexpr double kLongestTrack = 600.0;     // seconds

// A sounding note (or chord) of a channel, from its start row to its end row.
struct Event {
    // The end row is exclusive. A melodic event is stored with end equal to start and gets its
    // real end when the note is closed.
    int start = 0, end = 0;
    std::vector<int> notes;  // MIDI; for kit hits: empty
    std::string instrument;
    double velocity = 1.0;
};

// Turns a channel's play order into its events; `rows` receives its length in rows.
bool channel_events(const Track& track, const std::string& name, const Channel& channel,
                    std::vector<Event>& events, int& rows, std::string& error) {
    // Whether kit is set decides below how a token is read: as drum letters or as a note or chord.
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
    // Points into events, so it must be closed before the next push_back, which may move the
    // elements. It outlives the phrase loop, so a note can be held from one phrase into the next.
    Event* open = nullptr;  // the melodic note still sounding
    auto close = [&]() {
        if (open) open->end = rows;
        open = nullptr;
    };
    for (const OrderItem& item : channel.order) {
        const auto p = track.phrases.find(item.phrase);
        if (p == track.phrases.end()) {
            error =
                channel.decl.where("no phrase '" + item.phrase + "' for channel '" + name + "'");
            return false;
        }
        for (const Token& token : p->second.tokens) {
            const std::string& t = token.text;
            if (t == ".") {
                // holds whatever sounds
            } else if (t == "-") {
                close();
            } else if (kit) {
                // Each letter is a hit of its own on the same row, so "kh" starts two events
                // together. Both cases of a letter find the same instrument and differ only in
                // velocity.
                for (char c : t) {
                    const auto hit = kit->hits.find(static_cast<char>(std::tolower(c)));
                    if (hit == kit->hits.end()) {
                        error = token.line.where("'" + std::string(1, c) + "' is not in kit '" +
                                                 channel.instrument + "'");
                        return false;
                    }
                    events.push_back(
                        {rows,
                         rows + 1,
                         {},
                         hit->second,
                         std::islower(static_cast<unsigned char>(c)) ? kGhostVelocity : 1.0});
                }
            } else {
                Event e{rows, rows, {}, channel.instrument, 1.0};
                if (!parse_chord(t, e.notes, error)) {
                    error = token.line.where(error);
                    return false;
                }
                // Shifts every note of a chord alike: A3:m is 57 60 64, and under a phrase moved
                // by +5 it becomes 62 65 69.
                for (int& n : e.notes) n += item.transpose;
                close();
                events.push_back(e);
                open = &events.back();
            }
            // Every token takes the phrase's step, holds and rests included: eight tokens at /2
            // last 16 rows.
            rows += p->second.step;
        }
    }
    close();
    return true;
}

// Adds one event into `buf`.
void render_event(const Track& track, const Event& e, uint64_t seed, std::vector<float>& buf) {
    // The name is known to exist: channel_events checks a channel's own instrument, parse_track
    // those named by kits.
    const Instrument& inst = track.instruments.at(e.instrument);
    const double row_s = track.row_seconds();
    // Worked out from the row number rather than summed note by note, so rounding errors do not
    // build up over the song.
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
        // Notes that sound together share the level by the square root of their number: four notes
        // get half the velocity each.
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
        // Walks back down without repeating the top or bottom note: three notes play as 0 1 2 1,
        // four as 0 1 2 3 2 1, two as 0 1.
        for (size_t i = e.notes.size() - 1; i-- > 1;) cycle.push_back(e.notes[i]);
    }
    // Only whole steps are played: 0.5 s at 0.12 s gives 4 notes, and a note shorter than one step
    // still plays once. The small addition keeps a quotient such as 3.9999999 from losing a step.
    // The parser accepts an arpeggio only with a step above 0.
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
    // Stays -1 until the first channel sets the length that the others must match.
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

    const double song_seconds = song_rows * track.row_seconds();
    if (song_rows <= 0 || song_seconds > kLongestTrack) {
        error = track.channels.front().second.decl.file +
                ": the song must last more than 0 and at most " +
                std::to_string(static_cast<int>(kLongestTrack)) + " seconds";
        return false;
    }
    // A negative seed means the source gave none; one is then derived from the id, so it is the
    // same on every run.
    const uint64_t seed = track.seed >= 0.0 ? static_cast<uint64_t>(track.seed)
                                            : mix_seed(0x3A7, static_cast<uint64_t>(track.id));
    const size_t song_samples = static_cast<size_t>(std::lround(song_seconds * kSampleRate));
    std::vector<float> mix(song_samples, 0.0f);
    for (size_t c = 0; c < track.channels.size(); ++c) {
        const Channel& channel = track.channels[c].second;
        std::vector<float> buf(song_samples, 0.0f);
        for (size_t i = 0; i < events[c].size(); ++i) {
            render_event(track, events[c][i], mix_seed(seed, c * 1000003 + i), buf);
        }
        // The echo covers the whole channel and comes before its volume. A kit's name is not among
        // the instruments, so a drum channel skips it.
        if (const auto it = track.instruments.find(channel.instrument);
            it != track.instruments.end()) {
            apply_echo(buf, it->second.echo_delay, it->second.echo_feedback, it->second.echo_mix);
        }
        // A channel buffer can be longer than the song; the mix keeps that tail for the fold
        // below.
        if (mix.size() < buf.size()) mix.resize(buf.size(), 0.0f);
        for (size_t i = 0; i < buf.size(); ++i)
            mix[i] += static_cast<float>(buf[i] * channel.volume);
    }
    remove_dc(mix);
    // Seamless loop: what rings past the end sounds again over the start.
    for (size_t i = song_samples; i < mix.size() && song_samples > 0; ++i) {
        // The modulo also wraps a tail longer than the song: with 1000 samples, sample 2300 is
        // added to 300. Targets lie inside the song and sources beyond it, so nothing is folded
        // twice.
        mix[i % song_samples] += mix[i];
    }
    mix.resize(song_samples);
    // Comes after the fold, because the added tail changes the level and the peaks.
    level_and_limit(mix, kMusicLoudnessDb, track.peak);

    sound.id = static_cast<int>(track.id);
    sound.name = name;
    sound.streamed = true;
    sound.samples = std::move(mix);
    return true;
}

}  // namespace sfxgen
