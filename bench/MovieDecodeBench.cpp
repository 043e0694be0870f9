// Movie decoding costs at 720p, against the bare library loops over the same
// data (the decoders should stay within 1.1 times of them): VP8 and VP9
// through CWebmDecoder::Update against vpx_codec_decode, Theora through
// COggDecoder::Update against an ogg/theora loop, RenderStatic against the
// bare libyuv conversion into the same memory, and blob Allocate/Free of
// frame-sized buffers against malloc/free (reported only).
//
// The input is made once at start-up by the libraries' own encoders (libvpx,
// libtheora with libogg) and kept in memory; the WebM container is written by
// the tests' EBML writer.

#include "EbmlWriter.h"
#include "MemoryGfxCore.h"

#include "Helpers/BlobAllocator.h"
#include "Helpers/OggStreaming.h"
#include "Helpers/WebmDecoder.h"
#include "IO/MemoryStream.h"
#include "Interfaces/GfxRenderer.h"
#include "Interfaces/IGfxCore.h"
#include "LowLevel/Texture.h"

#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <theora/theoraenc.h>
#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ox;

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
constexpr int kFrames = 30;

// A moving gradient with some noise, as camera footage has.
void FillFrame(uint8_t* planes[3], const int strides[3], int index)
{
    uint32_t seed = 977u * uint32_t(index + 1);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            seed = seed * 1103515245 + 12345;
            planes[0][y * uint32_t(strides[0]) + x] =
                uint8_t((x + y + uint32_t(index) * 6) / 8 + ((seed >> 16) & 7));
        }
    for (int plane = 1; plane < 3; ++plane)
        for (uint32_t y = 0; y < kHeight / 2; ++y)
            std::memset(planes[plane] + y * uint32_t(strides[plane]),
                        int(96 + plane * 20 + (y + uint32_t(index)) % 32), kWidth / 2);
}

std::vector<std::string> EncodeVpx(vpx_codec_iface_t* iface)
{
    vpx_codec_enc_cfg_t config;
    vpx_codec_enc_config_default(iface, &config, 0);
    config.g_w = kWidth;
    config.g_h = kHeight;
    config.g_timebase = {1, 25};
    config.rc_target_bitrate = 3000;
    config.g_lag_in_frames = 0;
    config.g_threads = 2;
    vpx_codec_ctx_t encoder;
    std::vector<std::string> frames;
    if (vpx_codec_enc_init(&encoder, iface, &config, 0) != VPX_CODEC_OK)
        return frames;
    vpx_codec_control(&encoder, VP8E_SET_CPUUSED, 8);
    vpx_image_t image;
    vpx_img_alloc(&image, VPX_IMG_FMT_I420, kWidth, kHeight, 16);
    for (int i = 0; i <= kFrames; ++i)
    {
        if (i < kFrames)
            FillFrame(image.planes, image.stride, i);
        vpx_codec_encode(&encoder, i < kFrames ? &image : nullptr, i, 1, 0, VPX_DL_REALTIME);
        vpx_codec_iter_t iterator = nullptr;
        while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&encoder, &iterator))
            if (packet->kind == VPX_CODEC_CX_FRAME_PKT)
                frames.emplace_back(static_cast<const char*>(packet->data.frame.buf), packet->data.frame.sz);
    }
    vpx_img_free(&image);
    vpx_codec_destroy(&encoder);
    return frames;
}

void AppendPages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
    {
        out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    }
}

std::string EncodeTheora()
{
    th_info info;
    th_info_init(&info);
    info.frame_width = info.pic_width = kWidth;
    info.frame_height = info.pic_height = kHeight;
    info.fps_numerator = 25;
    info.fps_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.quality = 40;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    std::string out;
    if (!encoder)
        return out;
    int speed = 0;
    th_encode_ctl(encoder, TH_ENCCTL_GET_SPLEVEL_MAX, &speed, sizeof(speed));
    th_encode_ctl(encoder, TH_ENCCTL_SET_SPLEVEL, &speed, sizeof(speed));
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
        ogg_stream_packetin(&stream, &packet);
    AppendPages(stream, out, true);
    std::vector<uint8_t> planes[3] = {std::vector<uint8_t>(kWidth * kHeight),
                                      std::vector<uint8_t>(kWidth * kHeight / 4),
                                      std::vector<uint8_t>(kWidth * kHeight / 4)};
    uint8_t* data[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    const int strides[3] = {int(kWidth), int(kWidth / 2), int(kWidth / 2)};
    for (int i = 0; i < kFrames; ++i)
    {
        FillFrame(data, strides, i);
        th_ycbcr_buffer buffer;
        for (int p = 0; p < 3; ++p)
            buffer[p] = {int(p ? kWidth / 2 : kWidth), int(p ? kHeight / 2 : kHeight), strides[p], data[p]};
        th_encode_ycbcr_in(encoder, buffer);
        while (th_encode_packetout(encoder, i + 1 == kFrames, &packet) > 0)
            ogg_stream_packetin(&stream, &packet);
        AppendPages(stream, out, false);
    }
    AppendPages(stream, out, true);
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    return out;
}

// The encoded movies and the renderer that serves them, made once.
struct SMovies
{
    SMovies()
    {
        m_Vp8 = EncodeVpx(vpx_codec_vp8_cx());
        m_Vp9 = EncodeVpx(vpx_codec_vp9_cx());
        m_Core.m_Files["vp8.webm"] = test::MakeWebm("V_VP8", kWidth, kHeight, m_Vp8);
        m_Core.m_Files["vp9.webm"] = test::MakeWebm("V_VP9", kWidth, kHeight, m_Vp9);
        m_Core.m_Files["theora.ogv"] = EncodeTheora();
        SGfxRendererStartup startup;
        startup.m_Core = &m_Core;
        m_Renderer = CGfxRenderer::CreateInstance(startup);
    }

    std::vector<std::string> m_Vp8;
    std::vector<std::string> m_Vp9;
    test::CMemoryGfxCore m_Core;
    std::shared_ptr<IGfxRenderer> m_Renderer;
};

SMovies& Movies()
{
    static SMovies s_Movies;
    return s_Movies;
}

// Every frame of the movie through Update, from a rewind.
void PlayThrough(benchmark::State& state, CMovieDecoder& decoder, const char* file)
{
    Movies();
    if (!decoder.DoInitialize(file) || !decoder.Load())
    {
        state.SkipWithError("the movie does not load");
        return;
    }
    for (auto _ : state)
    {
        decoder.Rewind();
        for (int i = 0; i < kFrames; ++i)
            benchmark::DoNotOptimize(decoder.Update(0.04f, false, false));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
}

void BareVpx(benchmark::State& state, vpx_codec_iface_t* iface, const std::vector<std::string>& frames)
{
    vpx_codec_ctx_t codec;
    vpx_codec_dec_cfg_t config{0, kWidth, kHeight};
    vpx_codec_dec_init(&codec, iface, &config, 0);
    for (auto _ : state)
        for (const std::string& frame : frames)
        {
            vpx_codec_decode(&codec, reinterpret_cast<const uint8_t*>(frame.data()), unsigned(frame.size()),
                             nullptr, 0);
            vpx_codec_iter_t iterator = nullptr;
            while (vpx_image_t* image = vpx_codec_get_frame(&codec, &iterator))
                benchmark::DoNotOptimize(image);
        }
    vpx_codec_destroy(&codec);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(frames.size()));
}

void BM_Vp8Update(benchmark::State& state)
{
    CWebmDecoder decoder;
    PlayThrough(state, decoder, "vp8.webm");
}
void BM_Vp8BareDecode(benchmark::State& state)
{
    BareVpx(state, vpx_codec_vp8_dx(), Movies().m_Vp8);
}
void BM_Vp9Update(benchmark::State& state)
{
    CWebmDecoder decoder;
    PlayThrough(state, decoder, "vp9.webm");
}
void BM_Vp9BareDecode(benchmark::State& state)
{
    BareVpx(state, vpx_codec_vp9_dx(), Movies().m_Vp9);
}

void BM_TheoraUpdate(benchmark::State& state)
{
    COggDecoder decoder;
    PlayThrough(state, decoder, "theora.ogv");
}

// Headers, decoder and every packet, as the decoder's rewind and updates do.
void BM_TheoraBareDecode(benchmark::State& state)
{
    const std::string& file = Movies().m_Core.m_Files["theora.ogv"];
    int64_t frames = 0;
    for (auto _ : state)
    {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 1);
        th_info info;
        th_comment comment;
        th_setup_info* setup = nullptr;
        th_dec_ctx* context = nullptr;
        th_info_init(&info);
        th_comment_init(&comment);
        size_t read = 0;
        ogg_page page;
        ogg_packet packet;
        ogg_int64_t granule = 0;
        for (;;)
        {
            if (ogg_sync_pageout(&sync, &page) != 1)
            {
                if (read == file.size())
                    break;
                const size_t count = std::min<size_t>(4096, file.size() - read);
                std::memcpy(ogg_sync_buffer(&sync, long(count)), file.data() + read, count);
                ogg_sync_wrote(&sync, long(count));
                read += count;
                continue;
            }
            ogg_stream_pagein(&stream, &page);
            while (ogg_stream_packetout(&stream, &packet) == 1)
            {
                if (!context)
                {
                    if (th_decode_headerin(&info, &comment, &setup, &packet) > 0)
                        continue;
                    context = th_decode_alloc(&info, setup);
                }
                th_decode_packetin(context, &packet, &granule);
                ++frames;
            }
        }
        th_decode_free(context);
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
    state.SetItemsProcessed(frames);
}

void BM_RenderStatic(benchmark::State& state)
{
    Movies();
    CWebmDecoder decoder;
    if (!decoder.DoInitialize("vp8.webm") || !decoder.Load() || !decoder.Update(0.0f, true, false))
    {
        state.SkipWithError("the movie does not load");
        return;
    }
    test::CPixelTexture texture(kWidth, kHeight, IF_A8R8G8B8);
    for (auto _ : state)
        benchmark::DoNotOptimize(decoder.RenderStatic(&texture));
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_RenderStaticBareLibyuv(benchmark::State& state)
{
    const std::string& frame = Movies().m_Vp8[0];
    vpx_codec_ctx_t codec;
    vpx_codec_dec_cfg_t config{0, kWidth, kHeight};
    vpx_codec_dec_init(&codec, vpx_codec_vp8_dx(), &config, 0);
    vpx_codec_decode(&codec, reinterpret_cast<const uint8_t*>(frame.data()), unsigned(frame.size()), nullptr,
                     0);
    vpx_codec_iter_t iterator = nullptr;
    const vpx_image_t* image = vpx_codec_get_frame(&codec, &iterator);
    test::CPixelTexture texture(kWidth, kHeight, IF_A8R8G8B8);
    for (auto _ : state)
        if (image)
            libyuv::I420ToARGB(image->planes[0], image->stride[0], image->planes[1], image->stride[1],
                               image->planes[2], image->stride[2], texture.m_Pixels.data(),
                               int(texture.m_Pitch), int(kWidth), int(kHeight));
    vpx_codec_destroy(&codec);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

constexpr uint32_t kFrameBytes = kWidth * kHeight * 4;

void BM_BlobAllocateFree(benchmark::State& state)
{
    BlobAllocator pool;
    for (auto _ : state)
    {
        void* first = pool.Allocate(kFrameBytes, 32);
        void* second = pool.Allocate(kFrameBytes / 4, 32);
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
        pool.Free(second);
        pool.Free(first);
    }
}

void BM_MallocFree(benchmark::State& state)
{
    for (auto _ : state)
    {
        void* first = std::malloc(kFrameBytes);
        void* second = std::malloc(kFrameBytes / 4);
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(second);
        std::free(second);
        std::free(first);
    }
}

BENCHMARK(BM_Vp8Update)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vp8BareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vp9Update)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vp9BareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TheoraUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TheoraBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderStatic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderStaticBareLibyuv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlobAllocateFree);
BENCHMARK(BM_MallocFree);
} // namespace
