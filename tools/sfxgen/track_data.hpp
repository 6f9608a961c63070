// The parsed form of a music track (.mus), shared by its reader and its renderer.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "notation.hpp"
#include "source.hpp"
#include "voice.hpp"

namespace sfxgen {

constexpr double kMusicPeakDb = -3.0;  // default ceiling of a track, dBFS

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

// Reads a track's lines and checks that its channels, kits and instruments fit together.
// Returns false, with a message naming the file and line, on the first fault.
bool parse_track(const std::vector<SourceLine>& lines, Track& track, std::string& error);

}  // namespace sfxgen
