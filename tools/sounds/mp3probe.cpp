// Decodes MP3 files the way the game's players do (libmpg123, gapless on) and
// prints what a loop needs checked: the exact length, the peak and the jump
// between the last and the first sample.
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A file that fails is reported and skipped; the rest are still probed, and the exit code becomes
// 1.
int main(int argc, char** argv) {
    mpg123_init();
    int status = 0;
    for (int a = 1; a < argc; ++a) {
        int err = 0;
        mpg123_handle* h = mpg123_new(nullptr, &err);
        long rate = 0;
        int channels = 0, encoding = 0;
        // The chain stops at the first failure. Clearing the formats before adding two rates
        // leaves 16-bit output alone, which the cast to short below depends on.
        if (!h || mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
            mpg123_format_none(h) != MPG123_OK ||
            mpg123_format(h, 22050, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) !=
                MPG123_OK ||
            mpg123_format(h, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) !=
                MPG123_OK ||
            mpg123_open(h, argv[a]) != MPG123_OK ||
            mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) {
            std::printf("%s: cannot decode\n", argv[a]);
            status = 1;
            if (h) mpg123_delete(h);
            continue;
        }
        std::vector<short> pcm;
        std::vector<unsigned char> buf(16384);
        size_t done = 0;
        int r;
        do {
            r = mpg123_read(h, buf.data(), buf.size(), &done);
            const short* s = reinterpret_cast<const short*>(buf.data());
            // Appended before the result is tested, since the last read can deliver data along
            // with its end status. The count is in bytes, two per sample.
            pcm.insert(pcm.end(), s, s + done / 2);
        } while (r == MPG123_OK || r == MPG123_NEW_FORMAT);
        int peak = 0;
        // Widening to int first matters for -32768, whose absolute value does not fit a short.
        for (short s : pcm) peak = std::max(peak, std::abs(int(s)));
        const int jump = pcm.empty() ? 0 : std::abs(int(pcm.front()) - int(pcm.back()));
        // Stereo samples are interleaved: 88200 values make 44100 frames, one second at 44100 Hz.
        const size_t frames = pcm.size() / size_t(channels);
        // A peak of 16384 prints as -6.0 dBFS; silence prints -999, as zero has no logarithm.
        std::printf("%s: %ld Hz, %d ch, %zu samples, %.3f s, peak %.1f dBFS, seam jump %d\n",
                    argv[a], rate, channels, frames, double(frames) / double(rate),
                    peak ? 20.0 * std::log10(peak / 32768.0) : -999.0, jump);
        mpg123_close(h);
        mpg123_delete(h);
    }
    mpg123_exit();
    return status;
}
