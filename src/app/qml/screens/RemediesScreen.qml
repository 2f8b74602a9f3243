import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// Tab 5: lucky numbers, the six identifiers aligned as they are typed, name correction, karmic
// debts and lessons, Lo Shu remedies, and the step that saves this person and starts the next.
TabBody {
    id: screen

    readonly property NumStore store: App.store
    readonly property var lucky: Engine.luckyTargets(store.dobIso)
    readonly property var correction: Engine.nameCorrection(store.name, store.dobIso)
    readonly property var karmicResult: Engine.karmic(store.name, store.dobIso)
    readonly property var remedies: Engine.loshuRemedies(Engine.loshuGrid(store.dobIso).missing)
    readonly property var rows: [
        { key: "mobile", mark: "📱", label: QT_TR_NOOP("Mobile number"), digits: true },
        { key: "bank", mark: "🏦", label: QT_TR_NOOP("Bank A/c number"), digits: true },
        { key: "vehicle", mark: "🚗", label: QT_TR_NOOP("Vehicle number"), digits: true },
        { key: "house", mark: "🏠", label: QT_TR_NOOP("House / Flat number"), digits: true },
        { key: "email", mark: "✉️", label: QT_TR_NOOP("Email / username"), digits: false },
        { key: "business", mark: "🏢", label: QT_TR_NOOP("Business name"), digits: false }
    ]
    function openSpellings() {
        spellingDialog.openFor(store.name.trim(), store.dobIso, correction.expressionRoot)
    }
    // The list open with two rows chosen, so a picture shows it at work.
    function showSpellingExample() {
        openSpellings()
        spellingDialog.picked = [0, 1].filter(i => i < spellingDialog.suggestions.length)
    }

    objectName: "remediesScreen"

    SectionCard {
        title: qsTr("Your lucky numbers")
        icon: "stars"
        spacing: 10

        Flow {
            objectName: "luckyBadges"
            width: parent.width
            spacing: 10

            Repeater {
                model: screen.lucky.targets

                NumberBadge {
                    required property int modelData

                    size: 40
                    number: modelData
                }
            }
        }
        KV { label: qsTr("Moolank (Driver)"); value: screen.lucky.moolank }
        KV { label: qsTr("Bhagyank (Conductor)"); value: screen.lucky.bhagyank }
        KV { label: qsTr("Lucky colour"); value: qsTr(screen.lucky.color) }
        KV { label: qsTr("Ruling planet"); value: qsTr(screen.lucky.planet) }
        HudText {
            width: parent.width
            text: qsTr("Prefer these numbers when you can choose an identifier — a phone, plate, house or account number.")
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    SectionCard {
        title: qsTr("Align your numbers")
        icon: "tune"
        spacing: 12

        Repeater {
            model: screen.rows

            Column {
                id: alignRow

                required property var modelData
                readonly property string trimmed: box.text.trim()
                readonly property bool evaluable: modelData.digits ? /[0-9]/.test(trimmed) : trimmed.length > 0
                readonly property var result: !evaluable ? null
                                              : (modelData.digits ? Engine.alignNumber(trimmed, screen.lucky.targets)
                                                                  : Engine.alignName(trimmed, screen.lucky.targets))

                objectName: "align_" + modelData.key
                width: parent.width
                spacing: 6

                LabeledField {
                    id: box

                    objectName: "field"
                    label: alignRow.modelData.mark + "  " + qsTr(alignRow.modelData.label)
                    inputMethodHints: alignRow.modelData.digits ? Qt.ImhDialableCharactersOnly : Qt.ImhNone
                    stored: screen.store.ids[alignRow.modelData.key] || ""
                    onEdited: text => screen.store.setId(alignRow.modelData.key, text)
                }
                RowLayout {
                    objectName: "result"
                    visible: alignRow.result !== null
                    width: parent.width
                    spacing: 10

                    NumberBadge {
                        objectName: "rootBadge"
                        size: 30
                        number: alignRow.result ? alignRow.result.root : 0
                        color: HudTheme.bandColor(alignRow.result ? alignRow.result.band : Band.Neutral)
                    }
                    HudText {
                        objectName: "alignText"
                        Layout.fillWidth: true
                        text: alignRow.result && alignRow.result.aligned
                              ? qsTr("Aligned — resonates with your lucky numbers.")
                              : qsTr("Not aligned — prefer a value that reduces to a lucky root.")
                        color: HudTheme.text
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                    Icon {
                        size: 18
                        name: alignRow.result && alignRow.result.aligned ? "check_circle" : "cancel"
                        color: alignRow.result && alignRow.result.aligned ? HudTheme.good : HudTheme.mixed
                    }
                }
            }
        }
        HudButton {
            objectName: "saveAndNextButton"
            width: Math.min(implicitWidth, parent.width)
            iconName: "save"
            text: qsTr("Save person & start next")
            onClicked: App.saveAndNext()
        }
        HudText {
            width: parent.width
            text: qsTr("Saves the name, date of birth and these numbers to your saved people, then clears everything for the next person.")
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    SectionCard {
        title: qsTr("Name correction")
        icon: "spellcheck"
        spacing: 10

        RowLayout {
            width: parent.width
            spacing: 8

            Icon {
                name: screen.correction.aligned ? "verified" : "build"
                color: screen.correction.aligned ? HudTheme.good : HudTheme.mixed
                Layout.alignment: Qt.AlignTop
            }
            HudText {
                objectName: "tipText"
                Layout.fillWidth: true
                text: qsTr(screen.correction.tip)
                color: HudTheme.text
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
        KV { label: qsTr("Chaldean root"); value: screen.correction.chaldeanRoot }
        KV { label: qsTr("Expression root"); value: screen.correction.expressionRoot }
        KV { label: qsTr("Target roots"); value: screen.correction.targets.join(", ") }
        HudButton {
            objectName: "suggestSpellings"
            visible: !screen.correction.aligned
            width: Math.min(implicitWidth, parent.width)
            outlined: true
            iconName: "lightbulb"
            text: qsTr("Suggest spellings")
            onClicked: screen.openSpellings()
        }

        SpellingDialog {
            id: spellingDialog

            parent: Overlay.overlay
        }
    }
    SectionCard {
        objectName: "karmicCard"
        visible: screen.karmicResult.debts.length > 0 || screen.karmicResult.lessons.length > 0
        title: qsTr("Karmic debts & lessons")
        icon: "all_inclusive"

        Repeater {
            model: screen.karmicResult.debts

            ListRow {
                required property var modelData

                title: qsTr("Debt") + " " + modelData.num + " · " + qsTr(modelData.source)
                subtitle: qsTr(modelData.meaning)
                leading: Component { Icon { name: "warning"; color: HudTheme.bad } }
            }
        }
        HudText {
            visible: screen.karmicResult.lessons.length > 0
            width: parent.width
            text: qsTr("Karmic lessons (missing name numbers)")
            color: HudTheme.text
            font.pixelSize: 14
            font.bold: true
            wrapMode: Text.Wrap
        }
        Repeater {
            model: screen.karmicResult.lessons

            ListRow {
                id: lessonRow

                required property var modelData

                title: qsTr(modelData.meaning)
                titleBold: false
                leading: Component {
                    NumberBadge { size: 32; number: lessonRow.modelData.num; color: HudTheme.mixed }
                }
            }
        }
    }
    SectionCard {
        objectName: "remediesCard"
        visible: screen.remedies.length > 0
        title: qsTr("Lo Shu remedies (missing numbers)")
        icon: "healing"

        Repeater {
            model: screen.remedies

            ExpandableRow {
                id: remedy

                required property var modelData

                title: qsTr(modelData.planet)
                subtitle: qsTr("Direction") + ": " + qsTr(modelData.direction)
                leading: Component {
                    NumberBadge { size: 36; number: remedy.modelData.n; color: HudTheme.mixed }
                }

                KV { label: qsTr("Colour"); value: qsTr(remedy.modelData.colour) }
                KV { label: qsTr("Gemstone"); value: qsTr(remedy.modelData.gem) }
                KV { label: qsTr("Metal"); value: remedy.modelData.metal }
                KV { label: qsTr("Deity"); value: qsTr(remedy.modelData.deity) }
                KV { label: qsTr("Mantra"); value: remedy.modelData.mantra }
                HudText {
                    width: parent.width
                    text: qsTr("Write this number a few times daily, keep an object of the lucky colour in that direction, and chant the mantra.")
                    color: HudTheme.muted
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    HudText {
        width: parent.width
        topPadding: 8
        text: qsTr("Numerology is for guidance and self-reflection, not a substitute for professional advice. Confirm before changing any legal name or record.")
        color: HudTheme.muted
        font.pixelSize: 12
        font.italic: true
        wrapMode: Text.Wrap
    }
}
