// The upper halves of the AVX registers. While some code leaves them in use,
// every SSE instruction of the thread waits on them (a false dependency):
// OpenSSL's SHA-1 and AES, which SQLCipher runs to derive a key and for every
// page of an encrypted library, then take about twice as long. Qt leaves them
// in use after its AVX2 fill (QImage::fill, the raster engine's solid spans)
// and after hashing a string or byte array for a QHash or QSet, so nearly
// always; the engine clears them before each call into SQLite.
#pragma once

namespace nexalia::vector_state {

// Ends their use (vzeroupper) on a processor with AVX; nothing elsewhere.
void clear();
// Whether the processor tells if they are in use (XGETBV with ECX = 1).
bool observable();
// Whether they are in use now; false where the processor does not tell.
bool in_use();

} // namespace nexalia::vector_state
