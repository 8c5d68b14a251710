#pragma once

#include <QWidget>

namespace me {

// A hairline across a list, starting lead points in so that it runs under the rows' text.
class ListRule : public QWidget
{
    Q_OBJECT
public:
    explicit ListRule(double lead, QWidget *parent = nullptr);

    double lead() const { return m_lead; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_lead;
};

} // namespace me
