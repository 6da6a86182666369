// SQLCipher's calls into OpenSSL as a test sees them. The test executable
// defines the function SQLCipher calls to derive a key and the one it calls
// to encrypt or decrypt a page, so that the dynamic linker binds SQLCipher's
// calls to these; each notes the call and hands it on to OpenSSL's own.
// Link cipher_calls.cpp into the test executable (not into a library).
#pragma once

namespace nexalia::testing {

struct CipherCalls {
    // Keys derived from a passphrase. SQLCipher also runs two iterations on
    // every key for its HMAC key; those cost nothing and are not counted.
    int derivations = 0;
    int pages = 0; // pages encrypted or decrypted
    // Derivations and pages that ran while the upper halves of the vector
    // registers were in use (see platform/vector_state.h).
    int in_used_state = 0;
};

// The calls this process has made so far.
CipherCalls cipher_calls();

} // namespace nexalia::testing
