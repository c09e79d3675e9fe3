// The launcher's services on the wire: feedback, operational events, error reports, and their addresses.
#include "DataRows.h"
#include "codec/EnumNames.h"
#include "ClosedPort.h"
#include "FakeSystem.h"
#include "LoopbackHttpServer.h"
#include "async/WaitForTask.h"
#include "catalog/ManifestClient.h"
#include "errors/LauncherError.h"
#include "feedback/Feedback.h"
#include "monitoring/Monitoring.h"
#include "net/ServiceEndpoints.h"

#include <QNetworkAccessManager>

using Server = LoopbackHttpServer;

namespace {

const char dsnVariable[] = "VANTREL_LAUNCHER_SENTRY_DSN";
const QString publicKey = QStringLiteral("f3a9c0d1e2b34c5d8e7f60a1b2c3d4e5");
const QByteArray sentryAuth = "Sentry sentry_version=7, sentry_client=vantrel-launcher/0.1.0, sentry_key=" + publicKey.toLatin1();

FeedbackSubmissionRequest feedbackRequest(bool full)
{
    FeedbackSubmissionRequest r;
    r.clientRequestId = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    r.type = FeedbackType::improvement;
    r.title = QStringLiteral("Faster installs");
    r.description = QStringLiteral("Downloads could resume.\nZażółć gęślą jaźń");
    r.diagnostics = {QStringLiteral("14.5.0"), QStringLiteral("0.1.0"), QStringLiteral("pl"), QStringLiteral("multiAppCatalog"), 4, 3, 1};
    if (full) {
        r.appId = QStringLiteral("notes");
        r.diagnostics.selectedAppId = QStringLiteral("notes");
        r.diagnostics.selectedAppName = QStringLiteral("Notes");
        r.diagnostics.selectedAppVersion = QStringLiteral("1.2.0");
    }
    return r;
}

LauncherOperationalEvent operationalEvent(bool full)
{
    if (!full)
        return {QStringLiteral("install_started"), std::nullopt, std::nullopt, QStringLiteral("started"), std::nullopt};
    return {QStringLiteral("install_failed"), QStringLiteral("notes"), QStringLiteral("1.2.0"), QStringLiteral("failed"),
            QStringLiteral("The archive checksum did not match.")};
}

// A server that fails in the named way, or answers with the status.
Server::Response answer(const QString &failure, int status = 200)
{
    Server::Response r = Server::Response::json(status, R"({"ok":true,"issue":{"id":"1"}})");
    r.stall = failure == QLatin1String("stall");
    if (failure == QLatin1String("500"))
        r = Server::Response::text(500, "<html>down</html>", "text/html");
    if (failure == QLatin1String("drop"))
        r.closeAfterBytes = 3;
    if (failure == QLatin1String("trickle"))
        r.stallAfterBytes = 10;
    // One body byte every 50 ms: never silent long enough for a transfer timeout.
    if (failure == QLatin1String("slow")) {
        r.body = QByteArray(100000, ' ');
        r.throttleBytes = 1;
        r.throttleMs = 50;
    }
    return r;
}

QString dsnFor(quint16 port)
{
    return QStringLiteral("http://%1@127.0.0.1:%2/7").arg(publicKey).arg(port);
}

// A reporter over the DSN the environment names (null: none).
std::unique_ptr<LauncherErrorReporter> reporterFor(const QString &dsn, int timeLimitMs = 10000)
{
    if (dsn.isNull())
        qunsetenv(dsnVariable);
    else
        qputenv(dsnVariable, dsn.toUtf8());
    auto reporter = std::make_unique<LauncherErrorReporter>(LauncherErrorReporter::dsnFromEnvironment());
    reporter->setReportTimeLimitMs(timeLimitMs);
    return reporter;
}

QJsonObject jsonBody(const Server::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

const QMap<QString, QString> installContext{{"flow", "install"}, {"app", "notes"}, {"version", "1.2.0"}};

}  // namespace

class TestFeedbackServices : public QObject
{
    Q_OBJECT
    // language: feedback's chosen one, or the system's for events (null: none); body: compared as JSON
    using WireFormatRows = DataRows<QString, bool, QString, QString, QByteArray, QByteArray, QByteArray>;  // service, full, base, language, target, localeHeader, body
    using FeedbackAnswersRows = DataRows<int, QByteArray, QString>;  // status, body, expected (start of the outcome)
    using NetworkFailuresRows = DataRows<QString, QString, int>;  // service, failure, requests
    using ErrorReportEndpointRows = DataRows<QString, QString>;  // dsn, expected (store URL and key; empty: reports are off)
    // environment: invalid: unset; property: invalid: absent; expected: "environment", "property" or the built-in address
    using ServiceAddressRows = DataRows<QString, QVariant, QVariant, QString>;  // service, environment, property, expected

private:
    QNetworkAccessManager m_session;

private Q_SLOTS:
    void init()
    {
        for (const char *variable : {dsnVariable, "VANTREL_API_URL", "VANTREL_MANIFEST_URL"})
            qunsetenv(variable);
    }
    void cleanup() { init(); }

    void wireFormat_data()
    {
        WireFormatRows::columns();
        const QJsonObject diagnostics{{"catalogLifecycle", "multiAppCatalog"}, {"comingSoonAppCount", 1}, {"launcherVersion", "0.1.0"},
                                      {"locale", "pl"}, {"macOSVersion", "14.5.0"}, {"publishedAppCount", 3}, {"visibleAppCount", 4}};
        const QJsonObject feedback{{"clientRequestId", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"}, {"title", "Faster installs"},
                                   {"description", "Downloads could resume.\nZażółć gęślą jaźń"}, {"type", "improvement"}};
        QJsonObject full = feedback, fullDiagnostics = diagnostics;
        fullDiagnostics.insert("selectedAppId", "notes");
        fullDiagnostics.insert("selectedAppName", "Notes");
        fullDiagnostics.insert("selectedAppVersion", "1.2.0");
        full.insert("appId", "notes");
        full.insert("diagnostics", fullDiagnostics);
        QJsonObject partial = feedback;
        partial.insert("diagnostics", diagnostics);
        const auto json = [](const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); };
        WireFormatRows::row("feedback, every member", "feedback", true, "", "pl", QByteArray("/api/feedback"), QByteArray("pl"), json(full));
        WireFormatRows::row("feedback, optional members left out", "feedback", false, "/base/?tenant=lab", "de", QByteArray("/base/api/feedback?tenant=lab"), QByteArray("de"), json(partial));
        WireFormatRows::row("event, every member", "events", true, "//v1/launcher//", "de-AT", QByteArray("/v1/launcher/api/events"), QByteArray("de"), json({{"appSlug", "notes"}, {"appVersion", "1.2.0"}, {"eventType", "install_failed"}, {"reason", "The archive checksum did not match."}, {"status", "failed"}}));
        WireFormatRows::row("event, optional members left out", "events", false, "/", QString(), QByteArray("/api/events"), QByteArray("en"), QByteArray(R"({ "eventType": "install_started", "status": "started" } )"));
    }

    void wireFormat()
    {
        const auto [service, full, base, language, target, localeHeader, body] = WireFormatRows::fetch();
        Server server;
        server.setHandler([](const Server::Request &) { return answer(QString(), 201); });
        const QUrl baseUrl(server.url().toString() + base, QUrl::StrictMode);
        if (service == QLatin1String("feedback")) {
            RemoteFeedbackClient client(baseUrl, &m_session);
            const auto locale = EnumNames::fromName<VantrelLocale>(language);
            QCOMPARE(waitForTask(client.submitFeedback(feedbackRequest(full), *locale)).issue.id, QStringLiteral("1"));
        } else {
            RemoteEventRecorder recorder(baseUrl, &m_session,
                                         std::make_shared<FixedLanguage>(language.isNull() ? std::nullopt : std::optional(language)));
            waitForTask(recorder.recordEvent(operationalEvent(full)));
        }
        QCOMPARE(server.requestCount(), 1);
        const Server::Request request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, target);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("X-Vantrel-Locale"), localeHeader);
        QCOMPARE(jsonBody(request), QJsonDocument::fromJson(body).object());
    }

    void eventLanguageIsReadAtEachCall()
    {
        Server server;
        server.setHandler([](const Server::Request &) { return answer(QString(), 202); });
        auto language = std::make_shared<FixedLanguage>(QStringLiteral("pl-PL"));
        RemoteEventRecorder recorder(server.url(), &m_session, language);
        QCoro::Task<void> first = recorder.recordEvent(operationalEvent(true));
        // The call hands control back while the request is under way.
        QVERIFY(!first.isReady());
        waitForTask(std::move(first));
        language->language = QStringLiteral("de-DE");
        waitForTask(recorder.recordEvent(operationalEvent(true)));
        QCOMPARE(server.requestCount(), 2);
        QCOMPARE(server.requests().at(0).header("X-Vantrel-Locale"), QByteArray("pl"));
        QCOMPARE(server.requests().at(1).header("X-Vantrel-Locale"), QByteArray("de"));
    }

    void feedbackAnswers_data()
    {
        FeedbackAnswersRows::columns();
        FeedbackAnswersRows::row("every member", 201, R"({"ok":true,"issue":{"id":"i42","identifier":"VL-42","url":"https://t.example/42"},"message":"Thanks"})",
            "ok i42 VL-42 https://t.example/42 Thanks");
        FeedbackAnswersRows::row("no optional member", 201, R"({"ok":true,"issue":{"id":"i43"}})", "ok i43 - - -");
        FeedbackAnswersRows::row("null optionals, ok false", 200, R"({"ok":false,"issue":{"id":"7","identifier":null,"url":null},"message":null})",
            "not ok 7 - - -");
        FeedbackAnswersRows::row("unknown members ignored", 202, R"({"ok":true,"issue":{"id":"8","labels":["x"]},"extra":{"a":1}})", "ok 8 - - -");
        FeedbackAnswersRows::row("no issue", 200, R"({"ok":true})", "decoding: issue: required member is missing");
        FeedbackAnswersRows::row("no ok", 200, R"({"issue":{"id":"1"}})", "decoding: ok: required member is missing");
        FeedbackAnswersRows::row("ok not a boolean", 200, R"({"ok":1,"issue":{"id":"1"}})", "decoding: ok: expected a boolean, found a number");
        FeedbackAnswersRows::row("issue id a number", 200, R"({"ok":true,"issue":{"id":1}})", "decoding: issue.id: expected a string, found a number");
        FeedbackAnswersRows::row("issue url not a URL", 201, R"({"ok":true,"issue":{"id":"1","url":"http://exa mple.com"}})",
            "decoding: issue.url: \"http://exa mple.com\" is not a valid URL");
        FeedbackAnswersRows::row("message not text", 200, R"({"ok":true,"issue":{"id":"1"},"message":[]})", "decoding: message: expected a string, found an array");
        FeedbackAnswersRows::row("not JSON", 200, "{\"ok\":tru", "decoding: The response is not valid JSON");
        FeedbackAnswersRows::row("array", 200, "[]", "decoding: The response is not a JSON object.");
        FeedbackAnswersRows::row("204 without body", 204, "", "decoding: The response body is empty.");
        FeedbackAnswersRows::row("error and message", 422, R"({"error":"validation_failed","message":"Title is too short."})", "server: Title is too short.");
        FeedbackAnswersRows::row("only error", 422, R"({"error":"validation_failed"})", "server: validation_failed");
        FeedbackAnswersRows::row("blank message falls back to error", 422, R"({"error":"rate_limited","message":"  "})", "server: rate_limited");
        FeedbackAnswersRows::row("HTML page", 500, "<html><body><h1>Internal Server Error</h1></body></html>",
            "invalidStatus 500: The feedback server returned HTTP 500.");
        FeedbackAnswersRows::row("JSON without error", 404, R"({"message":"nope"})", "invalidStatus 404: The feedback server returned HTTP 404.");
        FeedbackAnswersRows::row("both texts blank", 503, R"({"error":"","message":""})", "invalidStatus 503: The feedback server returned HTTP 503.");
    }

    void feedbackAnswers()
    {
        const auto [status, body, expected] = FeedbackAnswersRows::fetch();
        Server server;
        server.setHandler([=](const Server::Request &) { return Server::Response::json(status, body); });
        RemoteFeedbackClient client(server.url(), &m_session);
        QString result;
        try {
            const FeedbackSubmissionResponse r = waitForTask(client.submitFeedback(feedbackRequest(true), VantrelLocale::en));
            const auto shown = [](const std::optional<QString> &text) { return text.value_or(QStringLiteral("-")); };
            result = QStringList{r.ok ? "ok" : "not ok", r.issue.id, shown(r.issue.identifier),
                                 shown(r.issue.url ? std::optional(r.issue.url->toString()) : std::nullopt), shown(r.message)}
                         .join(QLatin1Char(' '));
        } catch (const FeedbackClientError &e) {
            result = e.kind() == FeedbackClientError::Kind::server
                ? QStringLiteral("server: ") + e.serverText()
                : QStringLiteral("invalidStatus %1: ").arg(e.statusCode()) + e.localizedDescription();
            QVERIFY(e.kind() != FeedbackClientError::Kind::server || e.localizedDescription() == e.serverText());
        } catch (const DecodingError &e) {
            result = QStringLiteral("decoding: ") + e.localizedDescription();
        }
        QVERIFY2(result.startsWith(expected), qPrintable(result));
        QCOMPARE(server.requestCount(), 1);
    }

    // Network trouble fails a feedback submission with a network error; events and error reports swallow it.
    void networkFailures_data()
    {
        NetworkFailuresRows::columns();
        NetworkFailuresRows::row("feedback, refused", "feedback", "refused", 0);
        NetworkFailuresRows::row("feedback, no answer", "feedback", "stall", 1);
        for (const char *service : {"events", "reports"}) {
            NetworkFailuresRows::row(QString::asprintf("%s, HTTP 500", service), service, "500", 1);
            NetworkFailuresRows::row(QString::asprintf("%s, refused", service), service, "refused", 0);
            NetworkFailuresRows::row(QString::asprintf("%s, no answer", service), service, "stall", 1);
        }
        NetworkFailuresRows::row("events, connection dropped", "events", "drop", 1);
        NetworkFailuresRows::row("reports, answer stops midway", "reports", "trickle", 1);
        NetworkFailuresRows::row("reports, answer too slow to finish", "reports", "slow", 1);
    }

    void networkFailures()
    {
        const auto [service, failure, requests] = NetworkFailuresRows::fetch();
        Server server;
        server.setHandler([failure](const Server::Request &) { return answer(failure); });
        QUrl base = server.url();
        if (failure == QLatin1String("refused"))
            base.setPort(closedLoopbackPort());
        if (service == QLatin1String("feedback")) {
            RemoteFeedbackClient client(base, &m_session);
            client.setTimeoutMs(300);
            try {
                waitForTask(client.submitFeedback(feedbackRequest(false), VantrelLocale::en));
                QFAIL("submitted");
            } catch (const PlatformError &error) {
                QCOMPARE(error.domain(), PlatformError::Domain::network);
                QVERIFY(!error.localizedDescription().isEmpty());
            }
        } else if (service == QLatin1String("events")) {
            RemoteEventRecorder recorder(base, &m_session, std::make_shared<FixedLanguage>());
            recorder.setTimeoutMs(300);
            waitForTask(recorder.recordEvent(operationalEvent(true)));
        } else {
            auto reporter = reporterFor(dsnFor(base.port()), 400);
            reporter->report(PlatformError(PlatformError::Domain::network, QStringLiteral("timed out")), installContext);
            // Returned before the outcome is known.
            QCOMPARE(reporter->pendingReports(), 1);
            QVERIFY(reporter->waitForPendingReports(3000));
        }
        QCOMPARE(server.requestCount(), requests);
    }

    void errorReportEndpoint_data()
    {
        ErrorReportEndpointRows::columns();
        ErrorReportEndpointRows::row("https", "https://abc@sentry.example/42", "https://sentry.example/api/42/store/ abc");
        ErrorReportEndpointRows::row("http with port", "http://abc@sentry.example:9000/7", "http://sentry.example:9000/api/7/store/ abc");
        ErrorReportEndpointRows::row("password, query and fragment dropped", "https://abc:s3cret@sentry.example/42?env=prod#top", "https://sentry.example/api/42/store/ abc");
        ErrorReportEndpointRows::row("project is the last path component", "https://abc@sentry.example/org/sub/42/", "https://sentry.example/api/42/store/ abc");
        ErrorReportEndpointRows::row("no user part", "https://sentry.example/42", "");
        ErrorReportEndpointRows::row("no path", "https://abc@sentry.example", "");
        ErrorReportEndpointRows::row("key that would break the header", "https://ab%0D%0AX-Evil:%201@sentry.example/42", "");
    }

    void errorReportEndpoint()
    {
        const auto [dsn, expected] = ErrorReportEndpointRows::fetch();
        const QUrl url(dsn, QUrl::StrictMode);
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        const auto endpoint = LauncherErrorReporter::sentryStoreEndpoint(url);
        QCOMPARE(endpoint ? endpoint->url.toString(QUrl::FullyEncoded) + QLatin1Char(' ') + endpoint->publicKey : QString(), expected);
    }

    void nothingIsReportedWithoutUsableDsn()
    {
        Server server;
        server.setHandler([](const Server::Request &) { return answer(QString()); });
        // Unset, empty, and an address without the key.
        for (const QString &dsn : {QString(), QStringLiteral(""), QStringLiteral("http://127.0.0.1:%1/7").arg(server.port())}) {
            auto reporter = reporterFor(dsn);
            reporter->report(PlatformError(PlatformError::Domain::network, QStringLiteral("offline")), installContext);
            QCOMPARE(reporter->pendingReports(), 0);
        }
        // A usable report sent afterwards must be the only one the server sees.
        auto reporter = reporterFor(dsnFor(server.port()));
        reporter->reportMessage(QStringLiteral("control"), {});
        QVERIFY(reporter->waitForPendingReports(5000));
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(jsonBody(server.requests().first()).value("message").toString(), QStringLiteral("control"));
    }

    // The key travels only in the header: not in the body, not after a redirect.
    void errorReportWireFormat()
    {
        Server server;
        server.setHandler([](const Server::Request &request) {
            Server::Response moved = Server::Response::text(307, QByteArray());
            moved.headers.append({"Location", QByteArray("/elsewhere")});
            return request.body.contains("Could not reach") ? moved : answer(QString());
        });
        auto reporter = reporterFor(dsnFor(server.port()));
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        reporter->report(PlatformError(PlatformError::Domain::fileSystem, QStringLiteral("No space left on device")), installContext);
        // An error whose text happens to quote the DSN must not carry the key along.
        reporter->reportMessage(QStringLiteral("Could not reach ") + dsnFor(server.port()), {{"dsn", dsnFor(server.port())}});
        QVERIFY(reporter->waitForPendingReports(5000));
        QCOMPARE(server.requestCount(), 2);

        const Server::Request request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/api/7/store/"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("X-Sentry-Auth"), sentryAuth);
        QVERIFY(!request.body.contains('\n'));
        const QJsonObject event = jsonBody(request);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(event.value("event_id").toString()).hasMatch());
        QVERIFY(event.value("event_id") != jsonBody(server.requests().at(1)).value("event_id"));
        const QString timestamp = event.value("timestamp").toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")).match(timestamp).hasMatch(),
                 qPrintable(timestamp));
        const QDateTime sentAt = QDateTime::fromString(timestamp, Qt::ISODate);
        QVERIFY(sentAt >= before && sentAt <= QDateTime::currentDateTimeUtc().addSecs(1));
        QCOMPARE(event, (QJsonObject{{"event_id", event.value("event_id")}, {"timestamp", timestamp}, {"platform", "native"},
                                     {"logger", "vantrel-launcher"}, {"level", "error"}, {"message", "No space left on device"},
                                     {"extra", QJsonObject{{"flow", "install"}, {"app", "notes"}, {"version", "1.2.0"}}}}));

        const Server::Request quoting = server.requests().at(1);
        QCOMPARE(quoting.header("X-Sentry-Auth"), sentryAuth);
        QVERIFY(!quoting.body.contains(publicKey.toLatin1()) && !quoting.target.contains(publicKey.toLatin1()));
        QVERIFY(jsonBody(quoting).value("message").toString().startsWith(QStringLiteral("Could not reach http://")));
        QVERIFY(jsonBody(quoting).value("extra").toObject().contains("dsn"));
    }

    void errorReportsDoNotPileUp()
    {
        Server server;
        server.setHandler([](const Server::Request &) {
            Server::Response r = answer(QString());
            r.delayMs = 600;
            return r;
        });
        auto reporter = reporterFor(dsnFor(server.port()));
        for (int i = 0; i < LauncherErrorReporter::maxPendingReports + 5; ++i)
            reporter->reportMessage(QStringLiteral("failure %1").arg(i), {});
        QCOMPARE(reporter->pendingReports(), LauncherErrorReporter::maxPendingReports);
        QVERIFY(!reporter->waitForPendingReports(50));
        QVERIFY(reporter->waitForPendingReports(5000));
        QCOMPARE(server.requestCount(), LauncherErrorReporter::maxPendingReports);
        // Once the earlier ones are done there is room again.
        reporter->reportMessage(QStringLiteral("later"), {});
        QCOMPARE(reporter->pendingReports(), 1);
        QVERIFY(reporter->waitForPendingReports(5000));
        QCOMPARE(server.requestCount(), LauncherErrorReporter::maxPendingReports + 1);
    }

    void errorReportFromAnotherThread()
    {
        Server server;
        server.setHandler([](const Server::Request &) { return answer(QString()); });
        auto reporter = reporterFor(dsnFor(server.port()));
        std::unique_ptr<QThread> worker(QThread::create([&reporter] { reporter->reportMessage(QStringLiteral("from a worker"), {}); }));
        worker->start();
        QVERIFY(worker->wait(5000));
        QTRY_COMPARE(server.requestCount(), 1);
        QVERIFY(reporter->waitForPendingReports(5000));
        QCOMPARE(jsonBody(server.requests().first()).value("message").toString(), QStringLiteral("from a worker"));
    }

    void serviceAddress_data()
    {
        ServiceAddressRows::columns();
        const QString fromEnv = QStringLiteral("https://env.example:8443/v1?x=1");
        const QString fromProperty = QStringLiteral("https://property.example/base/");
        for (const char *service : {"manifest", "api"}) {
            const QString builtIn = QLatin1String(service) == QLatin1String("api") ? QStringLiteral("http://127.0.0.1:8787")
                                                                                  : QStringLiteral("http://127.0.0.1:8787/api/launcher/manifest");
            auto row = [service](const char *name, const QVariant &environment, const QVariant &property, const QString &expected) {
                ServiceAddressRows::row(QString::asprintf("%s: %s", service, name), QString::fromLatin1(service), environment, property, expected);
            };
            row("nothing set", {}, {}, builtIn);
            row("environment wins", fromEnv, fromProperty, "environment");
            row("environment empty", "", fromProperty, "property");
            row("environment not a URL", "http://bad host/", fromProperty, "property");
            row("property alone", {}, fromProperty, "property");
            row("property not text", {}, 42, builtIn);
            row("property not a URL", {}, "http://%zz", builtIn);
        }
    }

    void serviceAddress()
    {
        auto [service, environment, property, expected] = ServiceAddressRows::fetch();
        const bool api = service == QLatin1String("api");
        if (environment.isValid())
            qputenv(api ? "VANTREL_API_URL" : "VANTREL_MANIFEST_URL", environment.toString().toUtf8());
        FixedAppProperties properties;
        if (property.isValid())
            properties.values.insert(api ? QStringLiteral("VantrelAPIURL") : QStringLiteral("VantrelManifestURL"), property);
        const QUrl url = api ? ServiceEndpoints::serviceBaseURL(properties) : RemoteManifestClient::defaultEndpoint(properties);
        if (expected == QLatin1String("environment"))
            expected = environment.toString();
        else if (expected == QLatin1String("property"))
            expected = property.toString();
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    }
};

QTEST_GUILESS_MAIN(TestFeedbackServices)
#include "tst_feedback_services.moc"
