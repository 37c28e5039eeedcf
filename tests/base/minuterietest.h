#pragma once
// A widget's timer driven by the test: what its expiry runs happens now, through the
// accessor the widget gives to its timer, instead of after a real wait that a busy machine
// stretches and that could not tell a delay that grew.
#include <QMetaObject>
#include <QTimer>

inline void Expirer(const QTimer& minuterie) {
  // The widget owns the timer; the test only stands in for the clock.
  QMetaObject::invokeMethod(const_cast<QTimer*>(&minuterie), "timeout", Qt::DirectConnection);
}
