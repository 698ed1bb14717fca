#pragma once

// Hostile inputs made at test time (a PDF whose one content stream inflates to gigabytes, SVG
// documents too large for an ordinary decode) and the plain PDFs they are measured against.

#include <QByteArray>
#include <QString>

namespace HostileFiles {

// A one-page PDF (600 × 800 points) drawing a form `references` times whose Flate stream inflates
// to `inflatedMegabytes` of spaces. The compressed stream is one flushed block repeated, so a
// gigabyte costs milliseconds to build.
QByteArray streamBombPDF(int inflatedMegabytes, int references);
// A plain one-page PDF with a 600 × 800 media box; `pageEntries` adds to its page dictionary
// ("/Rotate 90", "/CropBox [0 0 300 400]").
QByteArray plainPDF(const QByteArray& pageEntries = {});
// `count` small rectangles in one SVG.
QByteArray wideSVG(int count);

} // namespace HostileFiles
