/*
 * Builds each output wholly in a string; write_text is the one place that opens a file and reports
 * failure. write_wav puts a 44-byte header before the samples, with put16 and put32 laying numbers
 * low byte first whatever the machine's own order. manifest_json only returns its text, so writing
 * it out is left to the caller.
 */
#include "wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "dsp.hpp"

namespace sfxgen {

namespace {

void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool write_wav(const std::string& path, const std::vector<float>& samples, std::string& error) {
    constexpr uint16_t kBits = 16;
    constexpr uint16_t kChannels = 1;
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    // The RIFF size leaves out the 8 bytes up to its own end: 44 - 8 = 36.
    put32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, kChannels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * kChannels * kBits / 8);
    put16(out, kChannels * kBits / 8);
    put16(out, kBits);
    out += "data";
    put32(out, data_bytes);
    for (float s : samples) {
        // Mixed layers can pass 1, so clamping comes first: 1.5 becomes 32767 instead of wrapping
        // round, and -1 becomes -32767.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return write_text(path, out, error);
}

// Takes the list by value because it sorts it; the caller's order is untouched.
std::string manifest_json(std::vector<const Sound*> sounds) {
    std::sort(sounds.begin(), sounds.end(),
              [](const Sound* a, const Sound* b) { return a->id < b->id; });
    std::string out = "{\"sounds\":[\n";
    for (size_t i = 0; i < sounds.size(); ++i) {
        const Sound& s = *sounds[i];
        out += "  {\"id\":" + std::to_string(s.id) + ",\"name\":\"" + s.name + "\",\"file\":\"" +
               s.name + ".wav\",\"streamed\":" + (s.streamed ? "true" : "false") + "}";
        out += i + 1 < sounds.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

bool write_text(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (f) f.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!f) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace sfxgen
