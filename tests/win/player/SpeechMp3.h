// The speech MP3 the build makes for the MP3 tests, and the system codec's
// decoding of it as the reference for what is played.
#pragma once

#include <string>

// espeak-ng through the LAME encoder at 64 kbit/s, 22050 Hz mono (MPEG-2
// layer III), behind an ID3v2 tag and an Info frame.
constexpr int kRate = 22050;
constexpr int kBitrate = 64000;

const std::string& SpeechMp3();
// The system codec's decoding of the whole stream in one conversion.
std::string CodecDecoding(const std::string& mp3);
const std::string& SpeechPcm();
// PCM as heard between seconds of silence: its leading and trailing zeros
// join the silence around it.
std::string BetweenSilence(const std::string& pcm);
