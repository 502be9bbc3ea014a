#include "core/publish/curl/tls_fortsetzung.h"

#include <openssl/ssl.h>

namespace tf::publish {
namespace {

// What a context of ours carries: its binding, whether it is the control connection's, and
// curl's own callback for new sessions.
struct Kontextmarke {
    Tlsfortsetzung* Bindung = nullptr;
    bool Steuerung = false;
    int (*CurlNeueSitzung)(SSL*, SSL_SESSION*) = nullptr;
};

void MarkeFreigeben(void* kontext, void* zeiger, CRYPTO_EX_DATA*, int, long, void*) {
    auto* m = static_cast<Kontextmarke*>(zeiger);
    if (!m)
        return;
    if (m->Bindung)
        m->Bindung->Freigegeben(kontext);
    delete m;
}

int Markenindex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, MarkeFreigeben);
    return index;
}

const Kontextmarke* Marke(const SSL* ssl) {
    return static_cast<const Kontextmarke*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), Markenindex()));
}

int NeueSitzung(SSL* ssl, SSL_SESSION* sitzung) {
    const Kontextmarke* m = Marke(ssl);
    if (!m || !m->Steuerung)
        return 0; // a data connection's session: not kept, OpenSSL frees it
    m->Bindung->SteuersitzungMerken(sitzung);
    return m->CurlNeueSitzung ? m->CurlNeueSitzung(ssl, sitzung) : 0;
}

void Handshake(const SSL* ssl, int wo, int) {
    // Only the first handshake (a TLS 1.2 renegotiation keeps its session).
    if (!(wo & SSL_CB_HANDSHAKE_START) || !SSL_in_before(ssl))
        return;
    const Kontextmarke* m = Marke(ssl);
    if (!m || m->Steuerung)
        return;
    // Before the client hello is written: the data connection resumes a copy of the control
    // connection's session instead of what curl chose.
    if (auto* kopie = static_cast<SSL_SESSION*>(m->Bindung->SteuersitzungKopieren())) {
        SSL_set_session(const_cast<SSL*>(ssl), kopie);
        SSL_SESSION_free(kopie);
    }
}

} // namespace

Tlsfortsetzung::~Tlsfortsetzung() { SSL_SESSION_free(static_cast<SSL_SESSION*>(sitzung_)); }

void Tlsfortsetzung::Einrichten(void* sslKontext) {
    auto* ctx = static_cast<SSL_CTX*>(sslKontext);
    const int index = Markenindex();
    if (index < 0 || SSL_CTX_get_ex_data(ctx, index))
        return;
    auto* m = new Kontextmarke;
    m->Bindung = this;
    m->Steuerung = steuerung_ == nullptr;
    m->CurlNeueSitzung = SSL_CTX_sess_get_new_cb(ctx);
    if (SSL_CTX_set_ex_data(ctx, index, m) != 1) {
        delete m;
        return;
    }
    if (m->Steuerung)
        steuerung_ = ctx;
    // curl enables its client cache before it calls the context callback.
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL);
    SSL_CTX_sess_set_new_cb(ctx, NeueSitzung);
    SSL_CTX_set_info_callback(ctx, Handshake);
}

void Tlsfortsetzung::Freigegeben(void* sslKontext) {
    // The control connection is gone: the next context of the handle is the new one's. Its
    // session stays until the new one brings its own (a TLS 1.2 connection that resumed brings
    // none, and goes on with the same session).
    if (steuerung_ == sslKontext)
        steuerung_ = nullptr;
}

void Tlsfortsetzung::SteuersitzungMerken(void* sitzung) {
    auto* s = static_cast<SSL_SESSION*>(sitzung);
    SSL_SESSION_up_ref(s);
    SSL_SESSION_free(static_cast<SSL_SESSION*>(sitzung_));
    sitzung_ = s;
}

void* Tlsfortsetzung::SteuersitzungKopieren() const {
    return sitzung_ ? SSL_SESSION_dup(static_cast<SSL_SESSION*>(sitzung_)) : nullptr;
}

} // namespace tf::publish
