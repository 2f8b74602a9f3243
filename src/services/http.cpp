#include "services/http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace numerology {

QByteArray HttpResponse::header(const QByteArray& lowerName) const
{
    for (const auto& [name, value] : headers) {
        if (name == lowerName)
            return value;
    }
    return {};
}

Http::Http(QObject* parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QNetworkReply* Http::stream(const QUrl& url)
{
    QNetworkReply* reply = m_manager->get(QNetworkRequest(url));
    ++m_inFlight;
    connect(reply, &QNetworkReply::finished, this, [this] { --m_inFlight; });
    return reply;
}

QByteArray Http::formBody(const QList<std::pair<QString, QString>>& fields)
{
    QByteArray out;
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

void Http::send(const HttpRequest& request, Callback done, const QObject* owner)
{
    const QPointer<const QObject> guard(owner);
    QNetworkRequest req(request.url);
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(name, value);
    QNetworkReply* reply = m_manager->sendCustomRequest(req, request.method, request.body);
    struct Exchange
    {
        bool timedOut = false;
        bool tooLarge = false;
        QByteArray body;
    };
    auto state = std::make_shared<Exchange>();
    const qint64 maxBytes = request.maxBytes;
    const auto overCap = [reply, state] {
        state->tooLarge = true;
        state->body.clear();
        reply->abort();
    };
    // Takes what has arrived, or gives the exchange up once it would pass the cap.
    const auto take = [reply, state, maxBytes, overCap] {
        if (state->tooLarge || !reply->isOpen())
            return;
        if (state->body.size() + reply->bytesAvailable() > maxBytes)
            overCap();
        else
            state->body += reply->readAll();
    };
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, state] {
        state->timedOut = true;
        reply->abort();
    });
    // An announced length past the cap ends the exchange before any of the body is read.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, overCap] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            overCap();
    });
    // An answer without a length, or longer than it said, is cut off by what has arrived.
    connect(reply, &QNetworkReply::readyRead, reply, take);
    timer->start(request.timeoutMs);
    ++m_inFlight;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, state, take, guard, owned = owner != nullptr, done = std::move(done)] {
                --m_inFlight;
                HttpResponse r;
                // An aborted reply is closed and has nothing left to read.
                take();
                r.timedOut = state->timedOut;
                r.tooLarge = state->tooLarge;
                r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                for (const auto& [name, value] : reply->rawHeaderPairs())
                    r.headers.append({name.toLower(), value});
                r.body = std::move(state->body);
                // An HTTP error status is still a complete answer; transport failures are not.
                r.completed = !r.timedOut && !r.tooLarge && r.status > 0 &&
                              (reply->error() == QNetworkReply::NoError ||
                               reply->error() > QNetworkReply::UnknownProxyError);
                r.error = reply->errorString();
                reply->deleteLater();
                if (owned && !guard)
                    return; // whoever asked has gone
                done(r);
            });
}

} // namespace numerology
