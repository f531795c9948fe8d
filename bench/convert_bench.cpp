// The portable conversion beside memcpy, natively (no Wine): a 256x256 RGB565
// level converted to 32-bit texels, against a copy of the converted bytes.
// Usage: convert_bench [results.json]. Environment: BENCH_ROUNDS (default 7),
// BENCH_ONLY (comma-separated case names; the case runs when unset or named),
// BENCH_TEXEL_PATH (tables, sse2, avx2, avx512bw or avx512vbmi: the
// conversion's code narrowed to that path, if the processor runs it; unset
// or widest: the library's own choice). The path is in the case's line.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include "texel_convert.h"

namespace {

const int SIZE = 256;
// Each timed figure covers a whole batch, so the reported milliseconds are for 200 levels: 10 ms
// means 0.05 ms a level.
const int LEVELS_PER_BATCH = 200;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool wanted(const char *name)
{
    const char *only = getenv("BENCH_ONLY");
    if (!only || !*only) return true;
    // Commas around both the list and the name make only whole entries match: "convert_565x" does
    // not select convert_565. Spaces are not trimmed, so "a, convert_565" does not match either.
    std::string list = std::string(",") + only + ",";
    return list.find(std::string(",") + name + ",") != std::string::npos;
}

std::string jsonList(const std::vector<double> &v)
{
    std::string s = "[";
    char number[32];
    for (size_t i = 0; i < v.size(); i++) {
        snprintf(number, sizeof(number), "%s%.4f", i ? ", " : "", v[i]);
        s += number;
    }
    return s + "]";
}

} // namespace

int main(int argc, char **argv)
{
    if (!wanted("convert_565")) return 0;
    const char *pathText = getenv("BENCH_TEXEL_PATH");
    if (pathText && *pathText) {
        // A name that matches no path leaves the index at TEXEL_PATH_COUNT, so rejecting it rests
        // on selectTexelPath returning false for that value.
        int named = TEXEL_PATH_WIDEST;
        while (named < TEXEL_PATH_COUNT && strcmp(texelPathName((TexelPath)named), pathText) != 0) named++;
        if (!selectTexelPath((TexelPath)named)) {
            fprintf(stderr, "bench convert_565: BENCH_TEXEL_PATH=%s is no path this processor runs\n", pathText);
            return 1;
        }
    }
    // Asked after any selection, so the printed path is the one the timed calls use.
    const char *path = texelPathName(texelPathInUse());
    const char *roundsText = getenv("BENCH_ROUNDS");
    // atoi yields 0 for text that is not a number, so "abc", "0" and "-3" all fall back to 7. At
    // least one round is therefore always recorded.
    int rounds = roundsText && atoi(roundsText) > 0 ? atoi(roundsText) : 7;
    std::vector<FxU16> level(SIZE * SIZE);
    // The product is unsigned and wraps at 32 bits; its high half is the texel. Index 1 gives
    // 40503 and index 2 gives 15470, so neighbouring texels differ widely, the same way on every
    // run.
    for (int i = 0; i < SIZE * SIZE; i++) level[i] = (FxU16)(i * 2654435761u >> 16);
    std::vector<FxU8> converted(SIZE * SIZE * 4), copy(SIZE * SIZE * 4);
    static const FxU32 palette[256] = {};
    static const GuNccTable ncc[2] = {};

    TexelConversion c = {};
    c.format = GR_TEXFMT_RGB_565;
    // The structure holds bare pointers into the vectors, which must not be resized while it is in
    // use.
    c.source = (const FxU8 *)level.data();
    c.sourceSize = level.size() * sizeof(FxU16);
    c.levelWidth = SIZE;
    c.levelHeight = SIZE;
    c.firstRow = 0;
    c.lastRow = SIZE - 1;
    c.palette = palette;
    c.nccTable = &ncc[0];
    c.destination = converted.data();
    // In bytes: 1024 a row, which over 256 rows fills the destination exactly.
    c.pitch = SIZE * 4;

    std::vector<double> wrapper, raw;
    // Volatile, so the compiler must keep the additions that use each batch's results.
    volatile FxU32 sink = 0;
    // Runs one pass more than asked: 7 rounds make 8 passes and 7 figures.
    for (int round = 0; round <= rounds; round++) {
        double t0 = nowMs();
        for (int n = 0; n < LEVELS_PER_BATCH; n++) sink = sink + convertTexels(c);
        double t1 = nowMs();
        for (int n = 0; n < LEVELS_PER_BATCH; n++) {
            memcpy(copy.data(), converted.data(), copy.size());
            sink = sink + copy[n];
        }
        double t2 = nowMs();
        // Round 0 warms up.
        if (round == 0) continue;
        wrapper.push_back(t1 - t0);
        raw.push_back(t2 - t1);
    }
    // Dereferencing the minimum needs a recorded round. The fastest one is taken because
    // interruptions only add time.
    double w = *std::min_element(wrapper.begin(), wrapper.end()), r = *std::min_element(raw.begin(), raw.end());
    // A raw time of zero gives ratio 0, which is reported as MISS.
    double ratio = r > 0 ? w / r : 0;
    const double target = 2.0;
    printf("bench convert_565 wrapper_ms %.3f raw_ms %.3f ratio %.3f target %.2f %s path %s\n", w, r, ratio, target,
           ratio > 0 && ratio <= target ? "ok" : "MISS", path);
    printf("  spread convert_565 wrapper %.3f..%.3f ms raw %.3f..%.3f ms over %d rounds of %d levels\n", w,
           *std::max_element(wrapper.begin(), wrapper.end()), r, *std::max_element(raw.begin(), raw.end()), rounds,
           LEVELS_PER_BATCH);
    if (argc > 1) {
        FILE *file = fopen(argv[1], "wb");
        if (file) {
            fprintf(file,
                    "{\"case\": \"convert_565\", \"path\": \"%s\", \"target\": %.2f, \"wrapper_ms\": %.4f, "
                    "\"raw_ms\": %.4f, \"ratio\": %.4f, \"wrapper_rounds\": %s, \"raw_rounds\": %s}\n",
                    path, target, w, r, ratio, jsonList(wrapper).c_str(), jsonList(raw).c_str());
            fclose(file);
        }
    }
    return 0;
}
