// A drag source for the desktop tests: a small window that starts one drag
// of local files each time a mouse button is pressed on it, and notes how
// the drop target answered.
//
//   ombrix-drag-source RESULTS DRAG...
//
// Each DRAG is the file names of one drag, separated by "|". After the n-th
// drag has ended, the line "n copy" (the target took the files) or "n ignore"
// (it refused them) is added to the file RESULTS. The window is titled
// "ombrix drag source" and placed at the left and top given by the
// environment variables DRAG_SOURCE_X and DRAG_SOURCE_Y (default 800, 40).
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class Source : public QWidget {
public:
    Source(QString results, QStringList drags) : results_(std::move(results)), drags_(std::move(drags)) {
        setWindowTitle(QStringLiteral("ombrix drag source"));
        setFixedSize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (next_ >= drags_.size()) return;
        QList<QUrl> urls;
        for (const QString& name : drags_[next_].split(QLatin1Char('|'), Qt::SkipEmptyParts))
            urls << QUrl::fromLocalFile(name);
        ++next_;
        auto* mime = new QMimeData;
        mime->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction answer = drag->exec(Qt::CopyAction);
        QFile out(results_);
        if (out.open(QIODevice::Append | QIODevice::Text))
            out.write(QStringLiteral("%1 %2\n")
                          .arg(next_)
                          .arg(answer == Qt::CopyAction ? QStringLiteral("copy") : QStringLiteral("ignore"))
                          .toUtf8());
        event->accept();
    }

private:
    QString results_;
    QStringList drags_;
    qsizetype next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s RESULTS DRAG...\n", argv[0]);
        return 2;
    }
    const QString results = args[1];
    Source source(results, args.mid(2));
    source.move(qEnvironmentVariableIntValue("DRAG_SOURCE_X") ? qEnvironmentVariableIntValue("DRAG_SOURCE_X") : 800,
                qEnvironmentVariableIntValue("DRAG_SOURCE_Y") ? qEnvironmentVariableIntValue("DRAG_SOURCE_Y") : 40);
    source.show();
    return QApplication::exec();
}
