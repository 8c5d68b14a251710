// The yardstick of bench/idle_cpu.sh: the least a Qt widgets program pays to show a clock, a
// window as large as the program's first one with one label that counts the seconds in the
// play clock's size. What idle_cpu.sh measures for it is the floor of the machine and its X
// server for "a running play screen". Arguments are taken and ignored, as the script passes
// the program's own.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Yardstick"));
    auto *label = new QLabel(QStringLiteral("00:00"));
    QFont font = label->font();
    font.setPointSizeF(40);
    label->setFont(font);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    layout->addStretch();
    window.resize(1180, 680);
    window.show();

    int seconds = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++seconds;
        label->setText(QStringLiteral("%1:%2")
                .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                .arg(seconds % 60, 2, 10, QLatin1Char('0')));
    });
    timer.start(1000);
    return app.exec();
}
