/*
 * Sends HTTP requests asynchronously through one shared network manager and hands each outcome to
 * a callback as a plain HttpResponse. send starts the request together with a timeout timer, and
 * the reply's finished signal is the one place where the response is filled, the in-flight count
 * drops and the callback runs. Header names are lowered there, which header() relies on.
 */
#include "http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace numerology {

QByteArray HttpResponse::header(const QByteArray& lowerName) const
{
    // The comparison is exact, so "Content-Type" finds nothing. The first of repeated headers
    // wins, and an absent one looks the same as an empty one.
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

Http& http()
{
    static Http* one = new Http;
    return *one;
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
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        // Aborting emits finished, so the flag must already be set when the handler below reads
        // it.
        reply->abort();
    });
    timer->start(request.timeoutMs);
    ++m_inFlight;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, timedOut, guard, owned = owner != nullptr, done = std::move(done)] {
                --m_inFlight;
                HttpResponse r;
                r.timedOut = *timedOut;
                // This is 0 when no HTTP answer arrived, which keeps completed false. A 404
                // reports error 203, above UnknownProxyError (199), and so counts as completed.
                r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                for (const auto& [name, value] : reply->rawHeaderPairs())
                    r.headers.append({name.toLower(), value});
                // An aborted reply is closed and has nothing left to read.
                if (reply->isOpen())
                    r.body = reply->readAll();
                // An HTTP error status is still a complete answer; transport failures are not.
                r.completed = !r.timedOut && r.status > 0 &&
                              (reply->error() == QNetworkReply::NoError ||
                               reply->error() > QNetworkReply::UnknownProxyError);
                r.error = reply->errorString();
                // The reply is still emitting its signal here, so deletion waits for the event
                // loop; the timer, its child, goes with it.
                reply->deleteLater();
                if (owned && !guard)
                    return; // whoever asked has gone
                done(r);
            });
}

} // namespace numerology
