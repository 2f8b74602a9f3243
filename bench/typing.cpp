// Typing: the time from a keystroke to the next frame, in a Remedies identifier field with 10,
// 1,000 and 10,000 saved people in the store, and in the Check tools name field with 5,000 lines
// to check. Median and 95th percentile of 60 keystrokes each:
//   build/bench/bench_typing

#include "app/app_context.h"
#include "app/startup.h"
#include "app/tavi_jump.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

// A statically linked QML plugin has to be imported by name, or the linker may leave its types
// out.
Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

using namespace numerology;

namespace {

// Builds the stored document with people who differ only in name and mobile number: index 12
// becomes "Client 12" with "9876512".
QString storeWithPeople(int count)
{
    nlohmann::ordered_json people = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i) {
        people.push_back({{"name", "Client " + std::to_string(i)},
                          {"dob", "1990-08-15T00:00:00.000"},
                          {"ids", {{"mobile", "98765" + std::to_string(i)}}},
                          {"saved_at", "2026-12-01T10:00:00.000"}});
    }
    nlohmann::ordered_json doc{
        {"name", "Vira Budar"}, {"dob", "1990-08-15T00:00:00.000"}, {"people", people}};
    return QString::fromStdString(doc.dump());
}

/// Items of the scene by objectName, searched through the visual tree.
QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    // Accepting null lets calls be nested: if the outer item is missing, the inner search also
    // gives null, and one check at the end is enough.
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Goes depth first in child order, so the first match wins when several items share a name.
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Runs the event loop for at least the given time, so timers, loading and drawing go on while the
// caller waits.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

/// Keystroke to the next frame, in milliseconds, for each of `keys` characters.
std::vector<double> typeInto(QQuickWindow* window, QQuickItem* field, int keys)
{
    // The key events are sent to the window, which passes them to the item with active focus, so
    // the field must have it first.
    field->forceActiveFocus();
    std::vector<double> out;
    for (int i = 0; i < keys; ++i) {
        bool framed = false;
        // The lambda refers to a local of this pass, so the connection has to be cut before the
        // pass ends.
        auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { framed = true; });
        QElapsedTimer t;
        t.start();
        QTest::keyClick(window, char('0' + i % 10));
        // A key that brings no frame ends after about 2000 ms and is recorded with that time, so
        // the run cannot hang here.
        while (!framed && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        out.push_back(double(t.nsecsElapsed()) / 1e6);
        QObject::disconnect(c);
    }
    return out;
}

void report(const char* what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // With 60 samples the median is index 30, the upper of the two middle values, and the 95th
    // percentile is index 60 * 95 / 100 = 57, the third largest.
    std::printf("%-48s median %7.2f ms   p95 %7.2f ms\n", what, v[v.size() / 2],
                v[std::min(v.size() - 1, v.size() * 95 / 100)]);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    // Points data and config at a temporary folder before the application exists, so the run does
    // not use the user's own.
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    // Has to be chosen before the first window is created. Software drawing needs no graphics
    // hardware.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    setupApplication(app);

    for (int people : {10, 1000, 10000}) {
        const QString prefsPath = scratch.filePath(QStringLiteral("prefs%1.json").arg(people));
        {
            // The inner block destroys this object before AppContext is given the same path, so
            // the two are not alive together.
            Preferences prefs(prefsPath);
            prefs.setText(QLatin1String(NumStore::stateKey), storeWithPeople(people));
        }
        AppContext context(prefsPath);
        // Declared after the context, so it is destroyed first and its QML objects go while the
        // context still exists.
        QQmlApplicationEngine engine;
        context.attach(engine);
        QQuickWindow* window = loadMainWindow(engine);
        window->requestActivate();
        context.jump().post(QStringLiteral("remedies"));
        context.start();
        settle(800);
        QQuickItem* row = findItem(window->contentItem(), QStringLiteral("align_mobile"));
        // "input" is also the name of the field inside checkNameField below, so the search starts
        // from the row and not from the window.
        QQuickItem* field = findItem(row, QStringLiteral("input"));
        if (!field) {
            std::fprintf(stderr, "no Remedies field\n");
            return 1;
        }
        const QByteArray what = "Remedies field, " + QByteArray::number(people) + " saved people";
        report(what.constData(), typeInto(window, field, 60));
        const QString typed = field->property("text").toString();
        // Must match the number of keys typed above. A shortfall is only reported on stderr; the
        // timings have already been printed.
        if (typed.size() != 60)
            std::fprintf(stderr, "only %lld characters arrived\n",
                         static_cast<long long>(typed.size()));
    }

    {
        // Uses a path that the runs above did not write, so their saved people play no part here.
        AppContext context(scratch.filePath(QStringLiteral("tools.json")));
        QQmlApplicationEngine engine;
        context.attach(engine);
        QQuickWindow* window = loadMainWindow(engine);
        window->requestActivate();
        context.jump().post(QStringLiteral("tools"));
        context.start();
        settle(800);
        QQuickItem* items = findItem(window->contentItem(), QStringLiteral("checkItemsField"));
        QQuickItem* name =
            findItem(findItem(window->contentItem(), QStringLiteral("checkNameField")),
                     QStringLiteral("input"));
        if (!items || !name) {
            std::fprintf(stderr, "no Check tools fields\n");
            return 1;
        }
        QStringList lines;
        // Gives 5,000 different numbers, from 9876500000 to 9876504999.
        for (int i = 0; i < 5000; ++i)
            lines.append(QString::number(9876500000LL + i));
        items->setProperty("text", lines.join(u'\n'));
        // Lets the work set off by filling the list run first, so that it does not count against
        // the first keystroke.
        settle(300);
        report("Check tools name field, 5,000 lines to check", typeInto(window, name, 60));
    }
    return 0;
}
