import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// Spellings of the person's name, a letter or two away, whose Chaldean root is lucky; the chosen
// ones go to the Check tools tab to be checked against the person.
HudDialog {
    id: dialog

    property string name
    property string dobIso
    property int expressionRoot
    property var suggestions: []
    // Indexes of the chosen rows, kept here because the list reuses its rows.
    property var picked: []

    function openFor(personName, personDobIso, personExpression) {
        name = personName
        dobIso = personDobIso
        expressionRoot = personExpression
        suggestions = Engine.spellingSuggestions(personName, personDobIso, 20)
        picked = []
        open()
    }
    function pick(index, on) {
        const rest = picked.filter(i => i !== index)
        picked = on ? rest.concat([index]) : rest
    }
    // The chosen spellings in the order of the list.
    function chosen() {
        return suggestions.filter((s, i) => picked.indexOf(i) >= 0).map(s => s.spelling)
    }
    function checkChosen() {
        const lines = chosen()
        if (lines.length === 0)
            return
        close()
        App.checkInTools(name, dobIso, lines)
    }
    // The spelling cut before and after each changed letter and after each space, so the
    // changed letters can be drawn apart and a long name can wrap between its words.
    function pieces(spelling, changed) {
        const out = []
        let from = 0
        const plain = to => {
            let start = from
            for (let i = from; i < to; ++i) {
                if (spelling[i] === " ") {
                    out.push({ text: spelling.slice(start, i + 1), changed: false })
                    start = i + 1
                }
            }
            if (start < to)
                out.push({ text: spelling.slice(start, to), changed: false })
        }
        for (const span of changed) {
            plain(span.start)
            out.push({ text: spelling.substr(span.start, span.length), changed: true })
            from = span.start + span.length
        }
        plain(spelling.length)
        return out
    }
    function tweakText(tweak) {
        if (tweak.kind === SpellingTweak.Double)
            return qsTr("double “{letter}”").replace("{letter}", tweak.letter)
        if (tweak.kind === SpellingTweak.SwapIY)
            return "“" + tweak.replaced + "” → “" + tweak.letter + "”"
        return qsTr("add “{letter}”").replace("{letter}", tweak.letter)
    }

    objectName: "spellingDialog"
    title: qsTr("Spelling suggestions")
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(560, (parent ? parent.width : 560) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) - 32)
    padding: 16
    background: Rectangle {
        radius: HudTheme.radiusDialog
        color: HudTheme.surface
        border.color: HudTheme.alpha(HudTheme.primary, 0.35)
    }

    contentItem: ColumnLayout {
        spacing: 10

        HudText {
            objectName: "spellingIntro"
            Layout.fillWidth: true
            visible: dialog.suggestions.length > 0
            text: qsTr("Each spelling is one or two small changes away and its Chaldean total reduces to one of your lucky roots. Choose the ones to compare.")
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        HudText {
            objectName: "noSpellings"
            Layout.fillWidth: true
            visible: dialog.suggestions.length === 0
            text: qsTr("No spelling one or two small changes away reaches a lucky root.")
            color: HudTheme.text
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        ListView {
            id: list

            objectName: "spellingList"
            visible: dialog.suggestions.length > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            Layout.minimumHeight: Math.min(contentHeight, 120)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.suggestions
            ScrollBar.vertical: ScrollBar {}

            delegate: CheckBox {
                id: row

                required property var modelData
                required property int index

                objectName: "suggestion_" + index
                width: ListView.view.width
                // A text puts the indicator at the start; the spelling is drawn in pieces instead.
                text: modelData.spelling
                padding: 4
                checked: dialog.picked.indexOf(index) >= 0
                onToggled: dialog.pick(index, checked)
                contentItem: RowLayout {
                    spacing: 10

                    NumberBadge {
                        objectName: "rootBadge"
                        Layout.alignment: Qt.AlignTop
                        Layout.leftMargin: row.indicator.implicitWidth + row.spacing
                        size: 34
                        number: row.modelData.chaldeanRoot
                        color: HudTheme.bandColor(row.modelData.band)
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2

                        Flow {
                            objectName: "spelling"
                            width: parent.width

                            Repeater {
                                model: dialog.pieces(row.modelData.spelling, row.modelData.changed)

                                HudText {
                                    required property var modelData

                                    objectName: modelData.changed ? "changedPiece" : "piece"
                                    text: modelData.text
                                    color: modelData.changed ? HudTheme.accent : HudTheme.text
                                    font.pixelSize: 15
                                    font.weight: modelData.changed ? Font.ExtraBold : Font.DemiBold
                                    font.underline: modelData.changed
                                }
                            }
                        }
                        HudText {
                            objectName: "tweaks"
                            width: parent.width
                            text: row.modelData.tweaks.map(t => dialog.tweakText(t)).join(" · ")
                                  + " · " + qsTr("Total") + " " + row.modelData.chaldeanTotal
                            color: HudTheme.muted
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                        Row {
                            objectName: "expressionNote"
                            visible: row.modelData.expressionChanges
                            width: parent.width
                            spacing: 6

                            Icon {
                                size: 14
                                name: "info"
                                color: HudTheme.mixed
                            }
                            HudText {
                                objectName: "expressionText"
                                width: parent.width - 20
                                text: qsTr("Expression root changes: {from} → {to}")
                                      .replace("{from}", dialog.expressionRoot)
                                      .replace("{to}", row.modelData.expression)
                                color: HudTheme.mixed
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
        HudText {
            Layout.fillWidth: true
            text: qsTr("Numerology is for guidance and self-reflection, not a substitute for professional advice. Confirm before changing any legal name or record.")
            color: HudTheme.muted
            font.pixelSize: 11
            font.italic: true
            wrapMode: Text.Wrap
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8

            HudButton {
                objectName: "checkChosen"
                visible: dialog.suggestions.length > 0
                enabled: dialog.picked.length > 0
                width: Math.min(implicitWidth, parent.width)
                iconName: "checklist"
                text: qsTr("Check these in Check tools")
                onClicked: dialog.checkChosen()
            }
            HudButton {
                objectName: "closeSpellings"
                flat: true
                text: qsTr("Close")
                onClicked: dialog.close()
            }
        }
    }
}
