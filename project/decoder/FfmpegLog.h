#pragma once
// FFmpeg writes a line to standard error for every broken NAL unit it meets.
// Its lines keep going there, but at most one a second, each saying how many
// were left out before it: a flood of broken units must not make the
// receive thread a writer of error lines.

namespace orvane::decoder {

// Puts the throttle in front of FFmpeg's own log writer; the first call in
// the process does, later ones do nothing. Thread-safe.
void throttleFfmpegLog();

}  // namespace orvane::decoder
