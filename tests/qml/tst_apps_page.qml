import QtQuick
import QtTest
import Numerology

// The updates card of the family apps page says who keeps this copy up to date.
TestCase {
    id: testCase

    name: "AppsPageUpdates"
    when: windowShown
    visible: true
    width: 1000
    height: 760

    Component { id: appsComponent; TaviAppsPage {} }

    function cleanup() {
        TestSupport.installAt("", "")
    }

    function test_whoUpdatesThisCopy_data() {
        return [
            { tag: "user folder", folder: "", exe: "", system: false },
            { tag: "system folder", folder: "/usr/bin", exe: "/usr/bin/env", system: true }
        ]
    }
    function test_whoUpdatesThisCopy(data) {
        TestSupport.installAt(data.folder, data.exe)
        const page = createTemporaryObject(appsComponent, testCase)
        page.show()
        tryVerify(() => page.opened && Family.loaded && !Family.checking)
        const line = findChild(page, "systemInstallLine")
        compare(line.visible, data.system)
        compare(line.text, "This copy is installed for all users of this computer, so your system's package manager keeps it up to date.")
        compare(findChild(page, "updateState").visible, !data.system)
        verify(!findChild(page, "updateButton").visible)
        // The line wraps inside the card rather than running past it.
        if (data.system)
            verify(line.width > 0 && line.width <= page.width)
        page.close()
    }
}
