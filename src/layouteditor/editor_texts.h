#pragma once

#include <QString>

// The data layout editor's sentences that carry a value, each one template filled in one place, so that a message a
// user reports is found here with one search.
namespace layouteditor::texts {

// ---- The sample file ----
QString sampleTooManyLines(int limit, const QString& path);
QString sampleNotFound(const QString& path);
QString sampleNotOpened(const QString& path);
QString sampleNotRead(const QString& path);
QString sampleNotWritten(const QString& path);
QString sampleWritten(const QString& path);
QString replaceSample(const QString& name, const QString& folder); // a sample written before stands at the name

// ---- The item and its conditions ----
QString fixedValueRefused(const QString& refusal); // refusal: the layout files' sentence of a fixed value
QString deleteCondition(const QString& values);

} // namespace layouteditor::texts
