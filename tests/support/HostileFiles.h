#pragma once

// Hostile inputs made at test time: a PDF whose one content stream inflates to gigabytes, and SVG
// documents too large or too deep for an ordinary decode.

#include <QByteArray>
#include <QString>

namespace HostileFiles {

// A one-page PDF (600 × 800 points) drawing a form `references` times whose Flate stream inflates
// to `inflatedMegabytes` of spaces. The compressed stream is one flushed block repeated, so a
// gigabyte costs milliseconds to build.
QByteArray streamBombPDF(int inflatedMegabytes, int references);
// A plain one-page PDF of the same size.
QByteArray plainPDF();
// `count` small rectangles in one SVG.
QByteArray wideSVG(int count);

} // namespace HostileFiles
