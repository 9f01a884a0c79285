/*
 * Turns finished sample buffers into Ogg Vorbis or MP3, and writes nothing to disk until the
 * result has been decoded again and measured. Both writers take the same path: check the input,
 * encode into a string in memory, decode that string for its length and peak, then pass it to
 * saveBytes(). The Ogg path has helpers for encoding and decoding, while the MP3 path does both
 * inline. Problems come back as text that names the path, and an empty string means success.
 */
#include "sound_encode.h"

#include <lame/lame.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace assetgen::snd {
namespace {

std::string saveBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing before the test flushes the buffer, so a full disk is noticed too. A failed open also
  // ends up in the same stream state.
  f.close();
  return f ? "" : "cannot write " + path;
}

uint32_t serialFor(const std::string& path) {
  // Only the name counts, so another output directory gives the same serial. Without a slash, npos
  // + 1 wraps to 0 and the whole path is used.
  std::string name = path.substr(path.find_last_of('/') + 1);
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // Keeps 31 bits, so the value stays non-negative when it is passed to libogg as an int.
  return h & 0x7fffffff;
}

// The page points into memory owned by libogg that later calls may reuse, so it is copied at once.
void appendPage(std::string& out, const ogg_page& og) {
  out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
  out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
}

// Reads chans[0] and takes its length for all channels, so writeOgg() has to check both first.
std::string encodeVorbis(const std::vector<const Mono*>& chans, uint32_t serial, std::string& out) {
  const int channels = int(chans.size());
  const size_t frames = chans[0]->size();
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, kRate, 0.4f) != 0) {
    vorbis_info_clear(&vi);
    return "vorbis encoder refused the settings";
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, int(serial));

  ogg_packet head, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &head, &comm, &code);
  ogg_stream_packetin(&os, &head);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  // The three header packets must come first, and flushing them here makes the audio start on a
  // fresh page, as Vorbis in Ogg requires.
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) appendPage(out, og);

  auto drain = [&] {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) appendPage(out, og);
      }
    }
  };
  const size_t chunk = 4096;
  for (size_t at = 0; at < frames; at += chunk) {
    size_t n = std::min(chunk, frames - at);
    float** buf = vorbis_analysis_buffer(&vd, int(n));
    for (int c = 0; c < channels; ++c) std::memcpy(buf[c], chans[size_t(c)]->data() + at, n * sizeof(float));
    vorbis_analysis_wrote(&vd, int(n));
    drain();
  }
  // Zero samples mark the end of the input. This releases the last blocks and records the exact
  // length, which the check in writeOgg() relies on.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og)) appendPage(out, og);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return "";
}

// Decodes an Ogg Vorbis stream in memory; gives the number of frames and the peak.
std::string decodeVorbis(const std::string& bytes, size_t& frames, double& peak) {
  frames = 0;
  peak = 0;
  ogg_sync_state oy;
  ogg_sync_init(&oy);
  // The whole stream goes into one buffer, so the page loop never has to ask for more data.
  char* in = ogg_sync_buffer(&oy, long(bytes.size()));
  std::memcpy(in, bytes.data(), bytes.size());
  ogg_sync_wrote(&oy, long(bytes.size()));
  ogg_stream_state os;
  // These record what was set up, so that a stream that breaks off early clears only that.
  bool streamOpen = false, synthOpen = false;
  vorbis_info vi;
  vorbis_comment vc;
  vorbis_info_init(&vi);
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  int headers = 0;
  std::string problem;
  ogg_page og;
  while (problem.empty() && ogg_sync_pageout(&oy, &og) == 1) {
    if (!streamOpen) {
      ogg_stream_init(&os, ogg_page_serialno(&og));
      streamOpen = true;
    }
    ogg_stream_pagein(&os, &og);
    ogg_packet op;
    while (problem.empty() && ogg_stream_packetout(&os, &op) == 1) {
      if (headers < 3) {
        if (vorbis_synthesis_headerin(&vi, &vc, &op) != 0) problem = "bad vorbis header";
        if (++headers == 3) {
          vorbis_synthesis_init(&vd, &vi);
          vorbis_block_init(&vd, &vb);
          synthOpen = true;
        }
        continue;
      }
      if (vorbis_synthesis(&vb, &op) == 0) vorbis_synthesis_blockin(&vd, &vb);
      float** pcm;
      int n;
      while ((n = vorbis_synthesis_pcmout(&vd, &pcm)) > 0) {
        for (int c = 0; c < vi.channels; ++c)
          for (int i = 0; i < n; ++i) peak = std::max(peak, double(std::fabs(pcm[c][i])));
        frames += size_t(n);
        // Tells the decoder the samples were used; otherwise pcmout would offer the same ones
        // again and the loop would not end.
        vorbis_synthesis_read(&vd, n);
      }
    }
  }
  if (synthOpen) {
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
  }
  if (streamOpen) ogg_stream_clear(&os);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  ogg_sync_clear(&oy);
  if (problem.empty() && headers < 3) problem = "vorbis headers missing";
  return problem;
}

}  // namespace

std::string writeOgg(const std::string& path, const std::vector<const Mono*>& channels) {
  if (channels.empty() || channels.size() > 2 || channels[0]->empty()) return path + ": nothing to encode";
  for (const Mono* c : channels)
    if (c->size() != channels[0]->size()) return path + ": channels differ in length";
  std::string bytes;
  if (std::string e = encodeVorbis(channels, serialFor(path), bytes); !e.empty()) return path + ": " + e;
  size_t frames;
  double peak;
  if (std::string e = decodeVorbis(bytes, frames, peak); !e.empty()) return path + ": " + e;
  if (frames != channels[0]->size())
    return path + ": decodes to " + std::to_string(frames) + " samples, not " + std::to_string(channels[0]->size());
  // Lossy coding can push peaks above those of the input, so the decoded samples are tested.
  if (peak >= 1.0) return path + ": clips after encoding (peak " + std::to_string(peak) + ")";
  return saveBytes(path, bytes);
}

std::string writeMp3(const std::string& path, const Stereo& music) {
  const size_t frames = music.l.size();
  if (frames == 0 || music.r.size() != frames) return path + ": nothing to encode";
  lame_global_flags* gf = lame_init();
  if (!gf) return path + ": lame_init failed";
  lame_set_in_samplerate(gf, kRate);
  lame_set_out_samplerate(gf, kRate);
  lame_set_num_channels(gf, 2);
  lame_set_mode(gf, JOINT_STEREO);
  lame_set_VBR(gf, vbr_off);
  lame_set_brate(gf, 128);
  lame_set_quality(gf, 5);
  // The first frame carries the LAME tag (encoder delay and padding), so players know
  // the exact length and the loop point.
  lame_set_bWriteVbrTag(gf, 1);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    return path + ": lame refused the settings";
  }
  std::string bytes;
  const size_t chunk = 8192;
  // LAME's worst case is 1.25 bytes per sample plus 7200, here 10240 + 7200 = 17440. The flush
  // needs at most 7200, so it can share the buffer.
  std::vector<unsigned char> buf(chunk * 5 / 4 + 7200);
  for (size_t at = 0; at < frames; at += chunk) {
    int n = int(std::min(chunk, frames - at));
    int got = lame_encode_buffer_ieee_float(gf, music.l.data() + at, music.r.data() + at, n, buf.data(), int(buf.size()));
    if (got < 0) {
      lame_close(gf);
      return path + ": lame encode error " + std::to_string(got);
    }
    bytes.append(reinterpret_cast<char*>(buf.data()), size_t(got));
  }
  int got = lame_encode_flush(gf, buf.data(), int(buf.size()));
  if (got > 0) bytes.append(reinterpret_cast<char*>(buf.data()), size_t(got));
  unsigned char tag[2880];
  // The tag is complete only after the flush and must be fetched before lame_close(). It then
  // overwrites the placeholder frame LAME put at the start of the stream.
  size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
  lame_close(gf);
  if (tagSize == 0 || tagSize > bytes.size()) return path + ": no LAME tag frame";
  std::memcpy(bytes.data(), tag, tagSize);

  // Decode it again: the result must not clip and must hold all the music.
  hip_t hip = hip_decode_init();
  if (!hip) return path + ": mp3 decoder unavailable";
  std::vector<short> pl(1152 * 4), pr(1152 * 4);
  size_t decoded = 0;
  int peak = 0;
  auto take = [&](int n) {
    for (int i = 0; i < n; ++i) peak = std::max({peak, std::abs(int(pl[size_t(i)])), std::abs(int(pr[size_t(i)]))});
    decoded += size_t(n);
  };
  // Once all input is fed, a few empty calls in a row mean the decoder has run dry.
  unsigned char* in = reinterpret_cast<unsigned char*>(bytes.data());
  size_t len = bytes.size();
  bool broken = false;
  // The first pass feeds everything and later ones pass no input, only collecting decoded frames.
  // Output resets the count, so the loop ends after three empty results in a row.
  for (int empty = 0; empty < 3;) {
    int n = hip_decode1(hip, in, len, pl.data(), pr.data());
    in = nullptr;
    len = 0;
    if (n < 0) {
      broken = true;
      break;
    }
    if (n == 0) {
      ++empty;
    } else {
      empty = 0;
      take(n);
    }
  }
  hip_decode_exit(hip);
  if (broken) return path + ": mp3 does not decode";
  // Encoder delay and padding make the decoded MP3 longer than the music, so only a shortfall is
  // an error, where Ogg must match exactly.
  if (decoded < frames) return path + ": mp3 decodes to " + std::to_string(decoded) + " samples, fewer than " + std::to_string(frames);
  // The decoder gives 16-bit samples, so a peak at full scale, 32767, is taken as clipping.
  if (peak >= 32767) return path + ": clips after encoding";
  return saveBytes(path, bytes);
}

}  // namespace assetgen::snd
