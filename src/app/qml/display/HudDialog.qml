import QtQuick
import QtQuick.Controls
import Numerology

// A dialog whose title is plain (the toolkit's own header shows it in the automatic format).
Dialog {
    id: dialog

    header: HudText {
        visible: dialog.title.length > 0
        text: dialog.title
        padding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        color: HudTheme.text
        font.bold: true
        font.pixelSize: 16
    }
}
