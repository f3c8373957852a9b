// A short tone written by the media library's own encoders (FLAC, Vorbis in OGG), for the tests
// of sounds the book reads by their content whatever their name.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace encodedsound {

// A mono tone of `seconds` at `rate`, by the encoder `codec` ("flac", "libvorbis") in the
// container `container` ("flac", "ogg"); false when it cannot be written.
inline bool write(const std::string& path, const char* codec, const char* container,
                  int rate = 22050, double seconds = 0.5) {
  AVFormatContext* fmt = nullptr;
  // The one early return; any later failure clears `ok` and falls through to the frees at the end.
  if (avformat_alloc_output_context2(&fmt, nullptr, container, path.c_str()) < 0) return false;
  const AVCodec* encoder = avcodec_find_encoder_by_name(codec);
  AVStream* stream = encoder ? avformat_new_stream(fmt, nullptr) : nullptr;
  AVCodecContext* enc = encoder ? avcodec_alloc_context3(encoder) : nullptr;
  bool ok = stream && enc && encoder->sample_fmts;
  if (ok) {
    // The encoder's first listed format is taken, so the switch below must know how to fill it.
    enc->sample_fmt = encoder->sample_fmts[0];
    enc->sample_rate = rate;
    // With a tick of one sample, a frame's pts is simply the index of its first sample.
    enc->time_base = AVRational{1, rate};
    av_channel_layout_default(&enc->ch_layout, 1);
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The order matters: opening the encoder settles its parameters and extradata, which the
    // stream must hold before the header is written.
    ok = avcodec_open2(enc, encoder, nullptr) >= 0 &&
         avcodec_parameters_from_context(stream->codecpar, enc) >= 0 &&
         avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(fmt, nullptr) >= 0;
  }
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  // Takes packets until the encoder wants more input or has ended. Times are rescaled because
  // writing the header may change the stream's time base.
  auto drain = [&] {
    while (avcodec_receive_packet(enc, packet) == 0) {
      av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(fmt, packet);
    }
  };
  const int total = static_cast<int>(seconds * rate);
  // A frame size of 0 means that the encoder takes any count. With steps of 1024, the default
  // 11025 samples make ten full frames and a last one of 785.
  const int step = ok && enc->frame_size > 0 ? enc->frame_size : 1024;
  for (int at = 0; ok && at < total; at += step) {
    // The unref at the end of each round resets these fields, so they are set anew.
    frame->format = enc->sample_fmt;
    frame->sample_rate = rate;
    frame->nb_samples = std::min(step, total - at);
    ok = av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout) >= 0 &&
         av_frame_get_buffer(frame, 0) >= 0;
    for (int i = 0; ok && i < frame->nb_samples; ++i) {
      // Counting from `at` keeps the wave's phase unbroken across frames.
      const double v = 0.5 * std::sin(2 * M_PI * 440 * (at + i) / rate);
      switch (enc->sample_fmt) {
        case AV_SAMPLE_FMT_S16:
          reinterpret_cast<std::int16_t*>(frame->data[0])[i] = static_cast<std::int16_t>(v * 32767);
          break;
        case AV_SAMPLE_FMT_S32:
          reinterpret_cast<std::int32_t*>(frame->data[0])[i] =
              static_cast<std::int32_t>(v * 2147483647.0);
          break;
        case AV_SAMPLE_FMT_FLT:
        // With one channel, planar and interleaved samples lie alike in data[0].
        case AV_SAMPLE_FMT_FLTP:
          reinterpret_cast<float*>(frame->data[0])[i] = static_cast<float>(v);
          break;
        default:
          ok = false;
      }
    }
    frame->pts = at;
    ok = ok && avcodec_send_frame(enc, frame) >= 0;
    av_frame_unref(frame);
    drain();
  }
  if (ok) {
    // A null frame tells the encoder that the input is over; the packets it still holds must be
    // written before the trailer.
    avcodec_send_frame(enc, nullptr);
    drain();
    ok = av_write_trailer(fmt) >= 0;
  }
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&enc);
  // The file is closed while `fmt` still exists, since freeing the context does not close it.
  if (fmt && fmt->pb) avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  return ok;
}

}  // namespace encodedsound
