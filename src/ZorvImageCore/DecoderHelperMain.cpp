// zorvdesign-decoder: renders one PDF page or SVG for the application, under the time and memory
// limits it is started with (see ZorvDecodeSandbox).

#include "ZorvDecodeSandbox.h"

int main(int argc, char** argv)
{
    return ZorvDecodeSandbox::helperMain(argc, argv);
}
