#pragma once

// SHA-256 through OpenSSL, which uses the processor's SHA extensions where it has them (Qt's own
// does not: on an import of PNGs it was a quarter of the CPU time).

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

class QString;

class Sha256Hasher
{
public:
    Sha256Hasher();
    ~Sha256Hasher();
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;

    void add(QByteArrayView bytes);
    // The 32-byte digest; the hasher is spent.
    QByteArray finish();

    // The lower-case hex digest of a file's bytes; nothing when it cannot be read whole.
    static std::optional<QString> ofFile(const QString& path);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
