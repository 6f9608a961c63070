// sfxgen: renders the game's sound sources into WAV files and a manifest.
//
//   sfxgen --out DIR [--manifest FILE] SOURCE...
//
// Each SOURCE (NAME.sfx or NAME.mus) becomes DIR/NAME.wav. Sources render in parallel; the
// output is the same whatever the order. Exits with 1, after naming every bad source, when
// any source fails or two sources share an id.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "dsp.hpp"
#include "source.hpp"
#include "wav.hpp"

namespace {

constexpr unsigned kMaxThreads = 8;

int usage() {
    std::fprintf(stderr, "usage: sfxgen --out DIR [--manifest FILE] SOURCE...\n");
    // A wrong command line gives 2, which sets it apart from the 1 of a failed source or write.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sfxgen;
    const auto started = std::chrono::steady_clock::now();
    std::string out_dir, manifest;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given as the last word has no value, so it fails this test and falls through
        // to the usage message.
        if ((arg == "--out" || arg == "--manifest") && i + 1 < argc) {
            (arg == "--out" ? out_dir : manifest) = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return usage();
        } else {
            sources.push_back(arg);
        }
    }
    if (out_dir.empty() || sources.empty()) return usage();

    // Each source has its own slot, sized before the threads start, so they can store results
    // without a lock.
    std::vector<Sound> sounds(sources.size());
    std::vector<std::string> errors(sources.size());
    // Uses char because std::vector<bool> packs its flags into shared words, and threads setting
    // neighbouring flags would then race.
    std::vector<char> ok(sources.size(), 0);
    // Music first: the long renders start early and the short effects fill the gaps.
    std::vector<size_t> order(sources.size());
    // Only the indices are reordered; results, messages and manifest entries keep the order of the
    // command line.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&](size_t i) {
        return std::filesystem::path(sources[i]).extension() == ".mus";
    });
    std::atomic<size_t> next{0};
    auto work = [&]() {
        // The atomic increment hands each position to exactly one thread, so a thread that
        // finishes early simply takes the next one.
        for (size_t k = next++; k < order.size(); k = next++) {
            const size_t i = order[k];
            ok[i] = render_source(sources[i], sounds[i], errors[i]);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::vector<std::thread> pool;
    // Counts from 1 because the main thread runs work() as well.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The results may only be read once every thread has finished.
    for (auto& t : pool) t.join();

    bool failed = false;
    std::map<int, std::string> by_id;
    std::map<std::string, std::string> by_name;
    for (size_t i = 0; i < sources.size(); ++i) {
        if (!ok[i]) {
            std::fprintf(stderr, "sfxgen: %s\n", errors[i].c_str());
            failed = true;
            continue;
        }
        // emplace keeps the first holder of an id, so `it` names the earlier source in the
        // message.
        const auto [it, fresh] = by_id.emplace(sounds[i].id, sources[i]);
        if (!fresh) {
            std::fprintf(stderr, "sfxgen: %s: id %d is also used by %s\n", sources[i].c_str(),
                         sounds[i].id, it->second.c_str());
            failed = true;
        }
        // Two sounds of one name would write the same WAV, the second over the first, even with
        // different ids.
        const auto [nit, fresh_name] = by_name.emplace(sounds[i].name, sources[i]);
        if (!fresh_name) {
            std::fprintf(stderr, "sfxgen: %s: the name %s is also used by %s\n", sources[i].c_str(),
                         sounds[i].name.c_str(), nit->second.c_str());
            failed = true;
        }
    }
    // Up to here nothing has been written, so a bad source leaves the output directory as it was.
    if (failed) return 1;

    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);
    // Points into `sounds`, which must not grow or shrink until the manifest is done.
    std::vector<const Sound*> written;
    double seconds_of_audio = 0.0;
    for (const Sound& s : sounds) {
        std::string error;
        // A failed write ends the run at once; WAVs written before it stay, and no manifest
        // follows.
        if (!write_wav((std::filesystem::path(out_dir) / (s.name + ".wav")).string(), s.samples,
                       error)) {
            std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
            return 1;
        }
        written.push_back(&s);
        seconds_of_audio += static_cast<double>(s.samples.size()) / kSampleRate;
    }
    if (!manifest.empty()) {
        std::string error;
        if (!write_text(manifest, manifest_json(written), error)) {
            std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
            return 1;
        }
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("sfxgen: %zu sounds, %.0f s of audio, in %.2f s\n", written.size(),
                seconds_of_audio, took);
    return 0;
}
