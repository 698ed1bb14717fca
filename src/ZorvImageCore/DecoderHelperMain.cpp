// zorvdesign-decoder: renders PDF pages and SVGs for the application, one request after another,
// under the time and memory limits it is started with (see ZorvDecodeSandbox).

#include "ZorvDecodeProtocol.h"
#include "ZorvImageCodecModule.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

namespace {

bool writeAll(const QByteArray& data)
{
    qint64 written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, data.constData() + written, std::size_t(data.size() - written));
        if (n <= 0) {
            return false;
        }
        written += n;
    }
    return true;
}

void limitSelf()
{
#if !defined(__SANITIZE_ADDRESS__)
    // (The address sanitizer reserves terabytes of shadow memory and cannot run under a data limit.)
    const qint64 bytes = qEnvironmentVariable("ZORV_DECODE_MEMORY_BYTES").toLongLong();
    if (bytes > 0) {
        const rlimit data{rlim_t(bytes), rlim_t(bytes)};
        setrlimit(RLIMIT_DATA, &data);
    }
#endif
}

} // namespace

int main(int argc, char** argv)
{
    limitSelf();
    QCoreApplication app(argc, argv);
    const ZorvImageCodecTable* codecs = ZorvImageCodecModule::codecs();
    if (!codecs || QCoreApplication::arguments().value(1) != u"serve") {
        return 2;
    }
    // One request after another until the application closes the pipe.
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return 1;
    }
    for (;;) {
        const QList<QByteArray> words = input.readLine(256).trimmed().split(' ');
        if (words.size() < 2) {
            return 0;
        }
        const qint64 length = words.last().toLongLong();
        if (length < 0 || length > ZorvDecodeProtocol::maxRequestBytes) {
            return 2;
        }
        QByteArray payload;
        while (payload.size() < length) {
            const QByteArray part = input.read(length - payload.size()); // blocks until some arrive
            if (part.isEmpty()) {
                return 1;
            }
            payload += part;
        }
        ZorvImageProbe probe;
        if (words.first() == "pdf" && words.size() == 2) {
            probe = codecs->probePDF(QFile::decodeName(payload));
        } else if (words.first() == "svg" && words.size() == 4) {
            const QSize size(words.at(1).toInt(), words.at(2).toInt());
            if (!size.isEmpty() && size.width() <= 4096 && size.height() <= 4096) {
                probe.preview = codecs->renderSVG(payload, size);
                probe.width = size.width();
                probe.height = size.height();
            }
        } else {
            return 2;
        }
        if (!writeAll(ZorvDecodeProtocol::encodeResponse(probe))) {
            return 1;
        }
    }
}
