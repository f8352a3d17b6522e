// Makes the sample content's sounds: short synthesized effects, spoken-remark stand-ins and music
// loops, written as WAV files with the engine's own writer or as Ogg Vorbis.
//
//   sound_writer <description> <output folder>
//
// Each line of the description reads "format seconds rate channels recipe name": format "wav"
// or "ogg", the length in seconds, the sample rate, 1 or 2 channels, the recipe that makes the
// samples, and the file name without its extension (the rest of the line; it may hold blanks).
// Lines starting with '#' and empty lines are skipped. The same description always gives the
// same bytes: every random choice comes from the engine's generator, seeded from the name.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/crc32.h"
#include "core/base/random.h"
#include "core/sound/wave_file_io.h"
#include "platform/audio/ogg_vorbis_encoder.h"
#include "platform/sys/files.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Entry {
    std::string format;
    double seconds = 0.0;
    uint32_t rate = 0;
    int channels = 0;
    std::string recipe;
    std::string name;
    int line = 0;
};

// Random numbers from the engine's generator: -1 .. 1.
double Noise() {
    return XRand() / 16383.5 - 1.0;
}

uint32_t Seed(const std::string& name) {
    return Crc32(reinterpret_cast<const uint8_t*>(name.data()), name.size());
}

bool Contains(const std::string& name, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        if (name.find(w) != std::string::npos) return true;
    }
    return false;
}

// A short attack and a release over the last fifth, so loops and one-shots never click.
double Envelope(double t, double length) {
    const double attack = std::min(0.005, length / 10);
    const double release = length / 5;
    if (t < attack) return t / attack;
    if (t > length - release) return std::max(0.0, (length - t) / release);
    return 1.0;
}

// One channel of samples in -1 .. 1.
std::vector<double> Synthesize(const Entry& e) {
    const size_t frames = static_cast<size_t>(e.seconds * e.rate);
    std::vector<double> out(frames, 0.0);
    XSrand(Seed(e.name));
    const double base = 110.0 + (Seed(e.name) % 440);
    const double sr = e.rate;
    std::string recipe = e.recipe;
    if (recipe == "auto") {
        if (Contains(e.name, {"explode", "explosion", "hit", "gd_"}))
            recipe = "boom";
        else if (Contains(e.name, {"fire", "laser", "beam", "lightning", "burst", "missile"}))
            recipe = "shot";
        else if (Contains(e.name, {"move", "fly", "chopper", "approach", "noise", "start"}))
            recipe = "engine";
        else if (Contains(e.name, {"rotate", "turn", "gun", "open", "load", "trans", "cargo", "back", "up"}))
            recipe = "servo";
        else
            recipe = "tone";
    }
    double lowpass = 0.0;
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = i / sr;
        const double env = Envelope(t, e.seconds);
        double v = 0.0;
        if (recipe == "boom") {
            lowpass += 0.15 * (Noise() - lowpass);
            v = 1.6 * lowpass * std::exp(-t * 12.0);
        } else if (recipe == "shot") {
            const double f = base * 4.0 * std::exp(-t * 18.0) + 80.0;
            phase += 2 * kPi * f / sr;
            v = 0.6 * std::sin(phase) * std::exp(-t * 10.0) + 0.2 * Noise() * std::exp(-t * 40.0);
        } else if (recipe == "engine") {
            phase += 2 * kPi * (base * 0.5) / sr;
            v = 0.4 * std::sin(phase) * (0.7 + 0.3 * std::sin(2 * kPi * 12.0 * t)) + 0.08 * Noise();
        } else if (recipe == "servo") {
            const double f = base * (1.0 + t / e.seconds);
            phase += 2 * kPi * f / sr;
            v = 0.35 * (std::fmod(phase / (2 * kPi), 1.0) * 2.0 - 1.0);
        } else if (recipe == "click") {
            v = 0.7 * std::sin(2 * kPi * 1800.0 * t) * std::exp(-t * 60.0);
        } else if (recipe == "beep") {
            v = 0.5 * std::sin(2 * kPi * 880.0 * t);
        } else if (recipe == "chime") {
            const double f = t < e.seconds / 2 ? 660.0 : 880.0;
            v = 0.45 * std::sin(2 * kPi * f * t) * std::exp(-std::fmod(t, e.seconds / 2) * 6.0);
        } else if (recipe == "voice") {
            // A buzz with a moving pitch, standing in for a spoken line.
            const double f = base * 0.8 * (1.0 + 0.15 * std::sin(2 * kPi * 3.0 * t));
            phase += 2 * kPi * f / sr;
            const double buzz = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
            v = 0.25 * buzz * (0.6 + 0.4 * std::sin(2 * kPi * 5.0 * t));
        } else if (recipe == "intro" || recipe == "victory" || recipe == "defeat" || recipe == "ambient" ||
                   recipe == "battle") {
            // Four beats a second over a chord of three notes; the chord changes every second.
            static const int kMajor[4][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
            static const int kMinor[4][3] = {{0, 3, 7}, {5, 8, 12}, {7, 10, 14}, {0, 3, 7}};
            const bool minor = recipe == "defeat" || recipe == "battle";
            const int(*chords)[3] = minor ? kMinor : kMajor;
            const int bar = static_cast<int>(t) % 4;
            const double beat = std::fmod(t * 4.0, 1.0);
            const double root = 110.0 * std::pow(2.0, (Seed(e.name) % 7) / 12.0);
            for (int n = 0; n < 3; ++n) {
                const double f = root * std::pow(2.0, chords[bar][n] / 12.0);
                v += 0.12 * std::sin(2 * kPi * f * t);
            }
            const int arp = static_cast<int>(t * 4.0) % 3;
            const double lead = root * 2.0 * std::pow(2.0, chords[bar][arp] / 12.0);
            v += (recipe == "ambient" ? 0.05 : 0.15) * std::sin(2 * kPi * lead * t) * std::exp(-beat * 4.0);
            if (recipe == "battle") v += 0.25 * Noise() * std::exp(-beat * 25.0);
            // A loop: no fade at its ends beyond a few milliseconds.
            out[i] = v * std::min(1.0, std::min(t, e.seconds - t) / 0.01);
            continue;
        } else {
            v = 0.4 * std::sin(2 * kPi * base * t);
        }
        out[i] = v * env;
    }
    return out;
}

std::vector<int16_t> ToSamples(const std::vector<double>& mono, int channels) {
    std::vector<int16_t> s;
    s.reserve(mono.size() * channels);
    for (double v : mono) {
        const auto x = static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32000.0);
        for (int c = 0; c < channels; ++c) s.push_back(x);
    }
    return s;
}

bool WriteEntry(const Entry& e, const std::string& folder) {
    const std::vector<int16_t> samples = ToSamples(Synthesize(e), e.channels);
    const std::string path = folder + "/" + e.name + "." + e.format;
    if (e.format == "ogg") {
        const std::vector<uint8_t> bytes =
            plat::EncodeOggVorbis(samples.data(), samples.size() / e.channels, e.channels, e.rate, 0.0f);
        if (bytes.empty() || !plat::WriteFileAtomically(path, bytes.data(), bytes.size())) {
            std::fprintf(stderr, "sound_writer: cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    }
    std::vector<uint8_t> pcm;
    pcm.reserve(samples.size() * 2);
    for (int16_t v : samples) {
        pcm.push_back(static_cast<uint8_t>(v & 0xFF));
        pcm.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    const enWaveFormat format = MakePcmFormat(static_cast<uint16_t>(e.channels), e.rate, 16);
    enWaveFileIO file;
    uint32_t written = 0;
    if (file.open(path, &format, enWaveFileIO::kWrite) != 0 ||
        file.write(static_cast<uint32_t>(pcm.size()), pcm.data(), &written) != 0 || file.close() != 0) {
        std::fprintf(stderr, "sound_writer: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool ReadDescription(const std::string& path, std::vector<Entry>& entries) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "sound_writer: cannot read %s\n", path.c_str());
        return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        Entry e;
        e.line = line;
        fields >> e.format >> e.seconds >> e.rate >> e.channels >> e.recipe;
        std::getline(fields >> std::ws, e.name);
        const bool ok = fields && !e.name.empty() && (e.format == "wav" || e.format == "ogg") &&
                        e.seconds > 0.0 && e.seconds <= 60.0 && e.rate >= 8000 && e.rate <= 48000 &&
                        (e.channels == 1 || e.channels == 2) &&
                        e.name.find_first_of("/\\") == std::string::npos;
        if (!ok) {
            std::fprintf(stderr, "%s:%d: expected \"format seconds rate channels recipe name\"\n",
                         path.c_str(), line);
            return false;
        }
        entries.push_back(e);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sound_writer <description> <output folder>\n");
        return 2;
    }
    std::vector<Entry> entries;
    if (!ReadDescription(argv[1], entries)) return 1;
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    for (const Entry& e : entries) {
        if (!WriteEntry(e, argv[2])) return 1;
    }
    return 0;
}
