import QtQuick
import Numerology

// A Material icon by name.
HudText {
    property string name
    property real size: 20

    color: HudTheme.text
    font.family: Icons.family
    font.pixelSize: size
    text: Icons.glyph(name)
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
