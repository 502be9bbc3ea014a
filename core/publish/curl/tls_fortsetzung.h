#pragma once
// FTPS data connections resume the TLS session of their own control connection.
//
// Servers that require the reuse (the usual default) refuse a data connection that does not
// resume the control connection's session ("425 Unable to build data connection", "522 SSL
// connection failed: session reuse required"); a session that a data connection received is
// refused as well. curl offers the session its handle cached last, and OpenSSL marks a
// session it has resumed from as not resumable when the connection that used it goes away
// in certain states (the end of an FTPS data connection is one). Under TLS 1.3 the cached
// session is the one the data connection used until a new ticket was read on it, which an
// upload never reads: the next data connection then offers nothing and is refused. Sharing
// the cache between handles would be wrong too: every control connection has its own session.
//
// The binding installs itself into each new OpenSSL context of a handle (curl's context
// callback; curl makes one per connection). The first context while no control connection of
// the handle stands is the control connection's: its new sessions are kept here (the last
// one, untouched by any connection) and handed to curl. Every other connection of the handle
// is a data connection: its new sessions are dropped, and at the start of its handshake it is
// given a fresh copy of the kept session, so that whatever OpenSSL does to the copy the
// original stays resumable.
namespace tf::publish {

class Tlsfortsetzung {
  public:
    Tlsfortsetzung() = default;
    ~Tlsfortsetzung();
    Tlsfortsetzung(const Tlsfortsetzung&) = delete;
    Tlsfortsetzung& operator=(const Tlsfortsetzung&) = delete;

    // Installs the binding into an OpenSSL context (an SSL_CTX*) that curl has just set up.
    // The connections of one handle are set up on one thread; the binding outlives them.
    void Einrichten(void* sslKontext);

    // For the callbacks: a context of the binding was freed (its connection closed); the
    // control connection brought a new session (an SSL_SESSION*, referenced here); the
    // session a data connection is to resume (a new copy owned by the caller, or null).
    void Freigegeben(void* sslKontext);
    void SteuersitzungMerken(void* sitzung);
    void* SteuersitzungKopieren() const;

  private:
    void* steuerung_ = nullptr; // the control connection's context while it stands
    void* sitzung_ = nullptr;   // the control connection's last session
};

} // namespace tf::publish
