#pragma once

#include <QString>
#include <QWidget>

namespace shell {

// A plain page with a title and a line under it, for a screen that is not built yet.
class PlaceholderPage : public QWidget
{
    Q_OBJECT
public:
    PlaceholderPage(const QString &title, const QString &detail, QWidget *parent = nullptr);

    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
};

} // namespace shell
