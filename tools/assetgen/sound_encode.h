#pragma once
// Writes synthesised audio as Ogg Vorbis (effects) and MP3 (music). Both writers
// decode what they produced once more and refuse a file that would clip or whose
// length is not the length that went in, so a loop stays a loop.
#include <string>
#include <vector>

#include "sound_synth.h"

namespace assetgen::snd {

// One or two channels of equal length. The stream serial number is derived from the
// file name, so the same input always gives the same bytes. Returns "" or the problem.
std::string writeOgg(const std::string& path, const std::vector<const Mono*>& channels);
std::string writeMp3(const std::string& path, const Stereo& music);

}  // namespace assetgen::snd
