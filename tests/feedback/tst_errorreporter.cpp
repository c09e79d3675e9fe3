#include "LoopbackHttpServer.h"
#include "errors/LauncherError.h"
#include "monitoring/Monitoring.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QThread>
#include <QtTest>

namespace {

const char dsnVariable[] = "VANTREL_LAUNCHER_SENTRY_DSN";
const QString publicKey = QStringLiteral("f3a9c0d1e2b34c5d8e7f60a1b2c3d4e5");

QMap<QString, QString> installContext()
{
    return {{QStringLiteral("flow"), QStringLiteral("install")},
            {QStringLiteral("app"), QStringLiteral("notes")},
            {QStringLiteral("version"), QStringLiteral("1.2.0")}};
}

QString dsnFor(const LoopbackHttpServer &server, const QString &path = QStringLiteral("/7"))
{
    return QStringLiteral("http://%1@127.0.0.1:%2%3").arg(publicKey).arg(server.port()).arg(path);
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Answers every request with one body byte every 50 ms, so the connection is
// never silent long enough for a transfer timeout.
class TrickleServer : public QTcpServer
{
public:
    TrickleServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    if (socket->property("answering").toBool())
                        return;
                    socket->setProperty("answering", true);
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
                    auto *timer = new QTimer(socket);
                    connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
                    timer->start(50);
                });
            }
        });
    }
    int requests = 0;
};

LoopbackHttpServer::Response stored(const LoopbackHttpServer::Request &)
{
    return LoopbackHttpServer::Response::json(200, R"({"id":"x"})");
}

}  // namespace

class TestErrorReporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void storeEndpoint_data();
    void storeEndpoint();
    void nothingIsSentWithoutUsableDsn_data();
    void nothingIsSentWithoutUsableDsn();
    void sendsOneEventToTheStoreEndpoint();
    void eventIdsDiffer();
    void keyOnlyTravelsInTheHeader();
    void failedReportsEndQuietly_data();
    void failedReportsEndQuietly();
    void slowAnswerIsCutOff();
    void reportsDoNotPileUp();
    void reportFromAnotherThread();

private:
    // A reporter over the DSN in the environment, made on first use after setDsn.
    LauncherErrorReporter &reporter()
    {
        if (!m_reporter) {
            m_reporter = std::make_unique<LauncherErrorReporter>(LauncherErrorReporter::dsnFromEnvironment());
            m_reporter->setReportTimeLimitMs(m_limitMs);
        }
        return *m_reporter;
    }
    void setDsn(const QByteArray &dsn)
    {
        qputenv(dsnVariable, dsn);
        m_reporter.reset();
    }
    void setTimeLimit(int ms)
    {
        m_limitMs = ms;
        if (m_reporter)
            m_reporter->setReportTimeLimitMs(ms);
    }

    std::unique_ptr<LauncherErrorReporter> m_reporter;
    int m_limitMs = 10000;
};

void TestErrorReporter::init()
{
    qunsetenv(dsnVariable);
    m_reporter.reset();
    m_limitMs = 10000;
}

void TestErrorReporter::cleanup()
{
    qunsetenv(dsnVariable);
    if (m_reporter)
        QVERIFY(m_reporter->waitForPendingReports(5000));
    m_reporter.reset();
}

void TestErrorReporter::storeEndpoint_data()
{
    QTest::addColumn<QString>("dsn");
    QTest::addColumn<QString>("expectedUrl");  // empty: no endpoint
    QTest::addColumn<QString>("expectedKey");

    QTest::newRow("https") << "https://abc@sentry.example/42" << "https://sentry.example/api/42/store/" << "abc";
    QTest::newRow("http with port") << "http://abc@sentry.example:9000/7" << "http://sentry.example:9000/api/7/store/"
                                    << "abc";
    QTest::newRow("password, query and fragment dropped")
        << "https://abc:s3cret@sentry.example/42?env=prod#top" << "https://sentry.example/api/42/store/" << "abc";
    QTest::newRow("project is the last path component")
        << "https://abc@sentry.example/org/sub/42" << "https://sentry.example/api/42/store/" << "abc";
    QTest::newRow("trailing slash after project") << "https://abc@sentry.example/42/"
                                                  << "https://sentry.example/api/42/store/" << "abc";
    QTest::newRow("percent-encoded key") << "https://a%62c@sentry.example/42" << "https://sentry.example/api/42/store/"
                                         << "abc";
    QTest::newRow("no user part") << "https://sentry.example/42" << QString() << QString();
    QTest::newRow("password without user") << "https://:s3cret@sentry.example/42" << QString() << QString();
    QTest::newRow("no path") << "https://abc@sentry.example" << QString() << QString();
    QTest::newRow("root path only") << "https://abc@sentry.example/" << QString() << QString();
    QTest::newRow("key that would break the header") << "https://ab%0D%0AX-Evil:%201@sentry.example/42" << QString()
                                                     << QString();
    QTest::newRow("no host") << "file://abc@/42" << QString() << QString();
}

void TestErrorReporter::storeEndpoint()
{
    QFETCH(QString, dsn);
    QFETCH(QString, expectedUrl);
    QFETCH(QString, expectedKey);

    const QUrl url(dsn, QUrl::StrictMode);
    QVERIFY2(url.isValid(), qPrintable(url.errorString()));
    const auto endpoint = LauncherErrorReporter::sentryStoreEndpoint(url);
    if (expectedUrl.isEmpty()) {
        QVERIFY(!endpoint);
        return;
    }
    QVERIFY(endpoint);
    QCOMPARE(endpoint->url.toString(QUrl::FullyEncoded), expectedUrl);
    QCOMPARE(endpoint->publicKey, expectedKey);
}

void TestErrorReporter::nothingIsSentWithoutUsableDsn_data()
{
    QTest::addColumn<QVariant>("dsnTemplate");  // %1: the server's port; invalid: variable unset

    QTest::newRow("variable unset") << QVariant();
    QTest::newRow("empty") << QVariant(QString());
    QTest::newRow("no user part") << QVariant("http://127.0.0.1:%1/7");
    QTest::newRow("no project path") << QVariant("http://key@127.0.0.1:%1");
    QTest::newRow("only a slash after the host") << QVariant("http://key@127.0.0.1:%1/");
    QTest::newRow("not a URL") << QVariant("http://key@127.0.0.1:%1/7 and more");
    QTest::newRow("unbalanced bracket") << QVariant("http://key@[::1:%1/7");
}

void TestErrorReporter::nothingIsSentWithoutUsableDsn()
{
    QFETCH(QVariant, dsnTemplate);

    LoopbackHttpServer server;
    server.setHandler(stored);
    if (dsnTemplate.isValid()) {
        QString dsn = dsnTemplate.toString();
        dsn.replace(QStringLiteral("%1"), QString::number(server.port()));
        setDsn(dsn.toUtf8());
    }

    reporter().report(PlatformError(PlatformError::Domain::network, QStringLiteral("offline")),
                                  installContext());
    QCOMPARE(reporter().pendingReports(), 0);
    // A usable report sent afterwards must be the only one the server sees.
    setDsn(dsnFor(server).toUtf8());
    reporter().report(PlatformError(PlatformError::Domain::network, QStringLiteral("control")),
                                  installContext());
    QTRY_COMPARE(reporter().pendingReports(), 0);
    QCOMPARE(server.requestCount(), 1);
    const QJsonObject event = QJsonDocument::fromJson(server.requests().first().body).object();
    QCOMPARE(event.value("message").toString(), QStringLiteral("control"));
}

void TestErrorReporter::sendsOneEventToTheStoreEndpoint()
{
    LoopbackHttpServer server;
    server.setHandler(stored);
    setDsn(dsnFor(server).toUtf8());

    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const PlatformError error(PlatformError::Domain::fileSystem, QStringLiteral("No space left on device"));
    reporter().report(error, installContext());
    // The caller has its answer while the report is still on its way.
    QCOMPARE(reporter().pendingReports(), 1);

    QTRY_COMPARE(reporter().pendingReports(), 0);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);
    QCOMPARE(server.requestCount(), 1);

    const auto request = server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/api/7/store/"));
    QCOMPARE(request.header("Host"), QByteArray("127.0.0.1:") + QByteArray::number(server.port()));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("X-Sentry-Auth"),
             QByteArray("Sentry sentry_version=7, sentry_client=vantrel-launcher/0.1.0, sentry_key=")
                 + publicKey.toLatin1());

    QVERIFY(!request.body.contains('\n'));
    QJsonParseError parseError;
    const QJsonObject event = QJsonDocument::fromJson(request.body, &parseError).object();
    QCOMPARE(parseError.error, QJsonParseError::NoError);

    QStringList keys = event.keys();
    keys.sort();
    QCOMPARE(keys, QStringList({"event_id", "extra", "level", "logger", "message", "platform", "timestamp"}));
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(event.value("event_id").toString()).hasMatch());
    const QString timestamp = event.value("timestamp").toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$")).match(timestamp).hasMatch(),
             qPrintable(timestamp));
    const QDateTime sentAt = QDateTime::fromString(timestamp, Qt::ISODate);
    QVERIFY(sentAt >= before && sentAt <= after);
    QCOMPARE(event.value("platform").toString(), QStringLiteral("native"));
    QCOMPARE(event.value("logger").toString(), QStringLiteral("vantrel-launcher"));
    QCOMPARE(event.value("level").toString(), QStringLiteral("error"));
    QCOMPARE(event.value("message").toString(), QStringLiteral("No space left on device"));
    QCOMPARE(event.value("extra").toObject(),
             QJsonObject({{"flow", "install"}, {"app", "notes"}, {"version", "1.2.0"}}));
}

void TestErrorReporter::eventIdsDiffer()
{
    LoopbackHttpServer server;
    server.setHandler(stored);
    setDsn(dsnFor(server).toUtf8());

    reporter().reportMessage(QStringLiteral("first"), {});
    reporter().reportMessage(QStringLiteral("second"), {});
    QTRY_COMPARE(reporter().pendingReports(), 0);
    QCOMPARE(server.requestCount(), 2);

    const QString first = QJsonDocument::fromJson(server.requests().at(0).body).object().value("event_id").toString();
    const QString second = QJsonDocument::fromJson(server.requests().at(1).body).object().value("event_id").toString();
    QCOMPARE(first.size(), 32);
    QCOMPARE(second.size(), 32);
    QVERIFY(first != second);
}

void TestErrorReporter::keyOnlyTravelsInTheHeader()
{
    LoopbackHttpServer server;
    server.setHandler(stored);
    setDsn(dsnFor(server).toUtf8());

    // An error whose text happens to quote the DSN must not carry the key along.
    reporter().reportMessage(QStringLiteral("Could not reach ") + dsnFor(server),
                                         {{QStringLiteral("dsn"), dsnFor(server)}});
    QTRY_COMPARE(reporter().pendingReports(), 0);
    QCOMPARE(server.requestCount(), 1);

    const auto request = server.requests().first();
    QVERIFY(request.header("X-Sentry-Auth").endsWith(publicKey.toLatin1()));
    QVERIFY(!request.body.contains(publicKey.toLatin1()));
    QVERIFY(!request.target.contains(publicKey.toLatin1()));
    const QJsonObject event = QJsonDocument::fromJson(request.body).object();
    QVERIFY(event.value("message").toString().startsWith(QStringLiteral("Could not reach http://")));
    QVERIFY(event.value("extra").toObject().contains("dsn"));
}

void TestErrorReporter::failedReportsEndQuietly_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("expectedRequests");

    QTest::newRow("HTTP 500") << "500" << 1;
    QTest::newRow("unreachable port") << "refused" << 0;
    QTest::newRow("no answer") << "stall" << 1;
    QTest::newRow("answer stops midway") << "trickle" << 1;
}

void TestErrorReporter::failedReportsEndQuietly()
{
    QFETCH(QString, failure);
    QFETCH(int, expectedRequests);

    LoopbackHttpServer server;
    server.setHandler([failure](const LoopbackHttpServer::Request &) {
        if (failure == QLatin1String("stall")) {
            LoopbackHttpServer::Response response;
            response.stall = true;
            return response;
        }
        if (failure == QLatin1String("trickle")) {
            auto response = LoopbackHttpServer::Response::json(200, QByteArray(100, ' '));
            response.stallAfterBytes = 10;
            return response;
        }
        return LoopbackHttpServer::Response::text(500, "<html>down</html>", "text/html");
    });
    const quint16 port = failure == QLatin1String("refused") ? closedPort() : server.port();
    setDsn(QStringLiteral("http://%1@127.0.0.1:%2/7").arg(publicKey).arg(port).toUtf8());
    setTimeLimit(400);

    reporter().report(PlatformError(PlatformError::Domain::network, QStringLiteral("timed out")),
                                  installContext());
    // Returned before the outcome is known.
    QCOMPARE(reporter().pendingReports(), 1);
    QVERIFY(reporter().waitForPendingReports(3000));
    QCOMPARE(server.requestCount(), expectedRequests);
}

void TestErrorReporter::slowAnswerIsCutOff()
{
    TrickleServer server;
    QVERIFY(server.isListening());
    setDsn(QStringLiteral("http://%1@127.0.0.1:%2/7").arg(publicKey).arg(server.serverPort()).toUtf8());
    setTimeLimit(500);

    QElapsedTimer clock;
    clock.start();
    reporter().reportMessage(QStringLiteral("slow"), {});
    QTRY_COMPARE(server.requests, 1);
    QVERIFY(reporter().waitForPendingReports(4000));
    QVERIFY(clock.elapsed() >= 450);
}

void TestErrorReporter::reportsDoNotPileUp()
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request &) {
        auto response = LoopbackHttpServer::Response::json(200, "{}");
        response.delayMs = 600;
        return response;
    });
    setDsn(dsnFor(server).toUtf8());

    const int attempts = LauncherErrorReporter::maxPendingReports + 5;
    for (int i = 0; i < attempts; ++i)
        reporter().reportMessage(QStringLiteral("failure %1").arg(i), {});
    QCOMPARE(reporter().pendingReports(), LauncherErrorReporter::maxPendingReports);
    QVERIFY(!reporter().waitForPendingReports(50));

    QVERIFY(reporter().waitForPendingReports(5000));
    QCOMPARE(server.requestCount(), LauncherErrorReporter::maxPendingReports);

    // Once the earlier ones are done there is room again.
    reporter().reportMessage(QStringLiteral("later"), {});
    QCOMPARE(reporter().pendingReports(), 1);
    QVERIFY(reporter().waitForPendingReports(5000));
    QCOMPARE(server.requestCount(), LauncherErrorReporter::maxPendingReports + 1);
}

void TestErrorReporter::reportFromAnotherThread()
{
    LoopbackHttpServer server;
    server.setHandler(stored);
    setDsn(dsnFor(server, QStringLiteral("/org/12")).toUtf8());

    LauncherErrorReporter &shared = reporter();
    std::unique_ptr<QThread> worker(QThread::create([&shared] {
        shared.reportMessage(QStringLiteral("from a worker"), {{QStringLiteral("flow"), QStringLiteral("install")}});
    }));
    worker->start();
    QVERIFY(worker->wait(5000));

    QTRY_COMPARE(server.requestCount(), 1);
    QVERIFY(reporter().waitForPendingReports(5000));
    QCOMPARE(server.requests().first().target, QByteArray("/api/12/store/"));
    const QJsonObject event = QJsonDocument::fromJson(server.requests().first().body).object();
    QCOMPARE(event.value("message").toString(), QStringLiteral("from a worker"));
}

QTEST_GUILESS_MAIN(TestErrorReporter)
#include "tst_errorreporter.moc"
