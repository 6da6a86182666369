/*
 * Stands in for two OpenSSL functions in the test executable. Each call is counted in atomic
 * counters, along with whether the vector registers' upper halves were in use at the time. The
 * call is then handed on to the next definition of the same name, which dlsym finds with
 * RTLD_NEXT. cipher_calls() reads the three counters into a plain struct.
 */
#include "tests/support/cipher_calls.h"

#include "platform/vector_state.h"

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<int> derivations{0}, pages{0}, in_used_state{0};

// OpenSSL's own function of that name.
template <typename F> F next(const char *name) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name)); }

void note_state() {
    if (nexalia::vector_state::in_use())
        ++in_used_state;
}

} // namespace

extern "C" {

int PKCS5_PBKDF2_HMAC_SHA1(const char *pass, int pass_length, const unsigned char *salt, int salt_length,
                           int iterations, int key_length, unsigned char *out) {
    using Derive = int (*)(const char *, int, const unsigned char *, int, int, int, unsigned char *);
    // Looked up once, on the first call, and kept.
    static const Derive derive = next<Derive>("PKCS5_PBKDF2_HMAC_SHA1");
    // Derivations of two iterations or fewer are not counted.
    if (iterations > 2) {
        ++derivations;
        note_state();
    }
    return derive(pass, pass_length, salt, salt_length, iterations, key_length, out);
}

int EVP_CipherUpdate(void *context, unsigned char *out, int *out_length, const unsigned char *in, int in_length) {
    using Update = int (*)(void *, unsigned char *, int *, const unsigned char *, int);
    static const Update update = next<Update>("EVP_CipherUpdate");
    ++pages;
    note_state();
    return update(context, out, out_length, in, in_length);
}

} // extern "C"

nexalia::testing::CipherCalls nexalia::testing::cipher_calls() { return {derivations, pages, in_used_state}; }
