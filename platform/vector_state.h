// The upper halves of the AVX registers. While some code leaves them in use,
// every SSE instruction of the thread waits on them (a false dependency):
// OpenSSL's SHA-1 and AES, which SQLCipher runs to derive a key and for every
// page of an encrypted library, then take about twice as long. Qt's AVX2 fill
// (QImage::fill, the raster engine's solid spans) returns with them in use, so
// after any painting they are; the engine clears them before its cipher work.
#pragma once

namespace nexalia::vector_state {

// Ends their use (vzeroupper) on a processor with AVX; nothing elsewhere.
void clear();
// Whether the processor tells if they are in use (XGETBV with ECX = 1).
bool observable();
// Whether they are in use now; false where the processor does not tell.
bool in_use();

} // namespace nexalia::vector_state
