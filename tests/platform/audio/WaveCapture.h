#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/Wav.h"
#include "support/TempDir.h"

namespace hr::test {

// Points OpenAL's wave writer at a file of this process's own. OpenAL picks its back end once per
// process, so this must come before anything opens a device; each device opened afterwards
// starts the file afresh, and closing it finishes the file.
class WaveCapture {
public:
    static WaveCapture& Get() {
        static WaveCapture capture;
        return capture;
    }
    const std::filesystem::path& File() const { return file_; }
    platform::AudioClip Read() const { return platform::ReadWav(file_); }

private:
    WaveCapture() : file_(dir_.Path() / "out.wav") {
        auto conf = dir_.Path() / "alsoft.conf";
        std::ofstream(conf) << "[general]\nchannels = mono\nsample-type = int16\n"
                               "frequency = 44100\ndither = false\n[wave]\nfile = "
                            << file_.string() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    TempDir dir_;
    std::filesystem::path file_;
};

}  // namespace hr::test
