// Writes a small lossless video of solid-coloured frames, for the video object to decode.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace videofile {

using Rgb = std::array<std::uint8_t, 3>;

// One frame per colour, `fps` frames a second, w x h pixels; false when it cannot be written.
inline bool write(const std::string& path, const std::vector<Rgb>& colours, int fps, int w = 32,
                  int h = 32) {
  AVFormatContext* fmt = nullptr;
  // The container format is given by name, so the extension in the path does not choose it.
  if (avformat_alloc_output_context2(&fmt, nullptr, "nut", path.c_str()) < 0) return false;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
  AVStream* stream = codec ? avformat_new_stream(fmt, nullptr) : nullptr;
  AVCodecContext* enc = codec ? avcodec_alloc_context3(codec) : nullptr;
  // Without an encoder both pointers stay null and ok is false; the steps guarded by ok are then
  // skipped.
  bool ok = stream && enc;
  if (ok) {
    enc->width = w;
    enc->height = h;
    enc->pix_fmt = AV_PIX_FMT_YUV444P;
    // One tick is one frame, so a frame's index is its timestamp: at 25 fps, frame 50 is shown at
    // 2 s.
    enc->time_base = AVRational{1, fps};
    stream->time_base = enc->time_base;
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The order matters: opening the encoder settles the parameters copied to the stream, and the
    // header needs both those and an open file. The first failure stops the chain.
    ok = avcodec_open2(enc, codec, nullptr) >= 0 &&
         avcodec_parameters_from_context(stream->codecpar, enc) >= 0 &&
         avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
         avformat_write_header(fmt, nullptr) >= 0;
  }
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  SwsContext* sws = sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV444P, SWS_POINT,
                                   nullptr, nullptr, nullptr);
  auto drain = [&] {
    while (avcodec_receive_packet(enc, packet) == 0) {
      // Writing the header may change the stream's time base, so the packet's times are converted
      // from the encoder's ticks.
      av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(fmt, packet);
    }
  };
  if (ok) {
    frame->format = AV_PIX_FMT_YUV444P;
    frame->width = w;
    frame->height = h;
    ok = av_frame_get_buffer(frame, 0) >= 0;
  }
  // Packed RGB without row padding: 32 x 32 pixels take 3072 bytes, 96 to a row.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; ok && i < colours.size(); ++i) {
    for (std::size_t p = 0; p < rgb.size(); p += 3)
      for (std::size_t k = 0; k < 3; ++k) rgb[p + k] = colours[i][k];
    const std::uint8_t* src[1] = {rgb.data()};
    const int stride[1] = {w * 3};
    // The encoder may still hold a reference to the buffer of the frame sent before, which must
    // not be painted over.
    av_frame_make_writable(frame);
    sws_scale(sws, src, stride, 0, h, frame->data, frame->linesize);
    frame->pts = static_cast<std::int64_t>(i);
    ok = avcodec_send_frame(enc, frame) >= 0;
    drain();
  }
  if (ok) {
    // A null frame tells the encoder that the input has ended, so drain can collect the packets it
    // held back before the trailer closes the file.
    avcodec_send_frame(enc, nullptr);
    drain();
    av_write_trailer(fmt);
  }
  sws_freeContext(sws);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&enc);
  if (fmt && fmt->pb) avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  return ok;
}

}  // namespace videofile
