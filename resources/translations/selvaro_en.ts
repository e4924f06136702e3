<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>KeysWindow</name>
    <message>
        <source>Tasten</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Taste</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>was sie tut</source>
        <translation>what it does</translation>
    </message>
    <message>
        <source>Tab, Umschalt+Tab</source>
        <translation>Tab, Shift+Tab</translation>
    </message>
    <message>
        <source>Pfeil auf, Pfeil ab</source>
        <translation>Up, Down</translation>
    </message>
    <message>
        <source>Leertaste</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Pfeil links, Pfeil rechts, Pos1, Ende</source>
        <translation>Left, Right, Home, End</translation>
    </message>
    <message>
        <source>Geschwindigkeit um einen Schritt langsamer oder schneller, ganz langsam oder ganz schnell</source>
        <translation>the speed one step slower or faster, slowest or fastest</translation>
    </message>
    <message>
        <source>F10</source>
        <translation>F10 key</translation>
    </message>
    <message>
        <source>öffnet die Menüleiste bei „Animation“; Pfeil links und rechts wechseln das Menü, Esc schließt es</source>
        <translation>opens the menu bar at “Motion”; Left and Right go to the other menu, Escape closes it</translation>
    </message>
    <message>
        <source>Strg+C, Strg+S, Strg+P</source>
        <translation>Ctrl+C, Ctrl+S, Ctrl+P</translation>
    </message>
    <message>
        <source>Bild kopieren, speichern oder drucken</source>
        <translation>copy, save or print the picture</translation>
    </message>
    <message>
        <source>Alt+A, dann N oder B</source>
        <translation>Alt+M, then N or Q</translation>
    </message>
    <message>
        <source>Menü „Animation“: „neu“, „beenden“</source>
        <translation>menu “Motion”: “new”, “quit”</translation>
    </message>
    <message>
        <source>Alt+I, dann 2, W oder S</source>
        <translation>Alt+A, then 2, W or S</translation>
    </message>
    <message>
        <source>Menü „Info“: Copyright, Webseite, E-Mail an den Autor</source>
        <translation>menu “About”: copyright, web page, mail to the author</translation>
    </message>
    <message>
        <source>Alt+U</source>
        <translation>Alt+L</translation>
    </message>
    <message>
        <source>Menü „Unterricht“</source>
        <translation>menu “Lesson”</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5 key</translation>
    </message>
    <message>
        <source>. (Punkt)</source>
        <translation>. (full stop)</translation>
    </message>
    <message>
        <source>ein Schritt der Animation, solange sie angehalten ist</source>
        <translation>one step of the animation, while it is halted</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11 key</translation>
    </message>
    <message>
        <source>Vollbild ein oder aus; Esc verlässt es</source>
        <translation>full screen on or off; Escape leaves it</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1 key</translation>
    </message>
    <message>
        <source>diese Liste der Tasten</source>
        <translation>this list of keys</translation>
    </message>
    <message>
        <source>Strg++ (Strg+=), Strg+-, Strg+0</source>
        <translation>Ctrl++ (Ctrl+=), Ctrl+-, Ctrl+0</translation>
    </message>
    <message>
        <source>Bild vergrößern, verkleinern (50 % bis 400 %), in Originalgröße</source>
        <translation>zoom the picture in, out (50% to 400%), back to its own size</translation>
    </message>
    <message>
        <source>springt zum nächsten oder vorigen Bedienelement, das zu sehen ist, und wieder von vorn</source>
        <translation>moves to the next or previous control that is shown, and round again</translation>
    </message>
    <message>
        <source>wählt das andere Bezugssystem, wenn eines ausgewählt ist</source>
        <translation>chooses the other frame, when a frame item is selected</translation>
    </message>
    <message>
        <source>Leertaste, Eingabetaste</source>
        <translation>Space, Enter key</translation>
    </message>
    <message>
        <source>betätigt die ausgewählte Schaltfläche; nach „Start“ ist „Stop“ ausgewählt, nach „Stop“ wieder „Start“</source>
        <translation>presses the selected button; after “Run” “Halt” is selected, after “Halt” “Run” again</translation>
    </message>
    <message>
        <source>setzt oder entfernt das Häkchen im ausgewählten Kästchen</source>
        <translation>sets or removes the tick in the selected box</translation>
    </message>
    <message>
        <source>startet oder stoppt die Animation (von überall)</source>
        <translation>runs or halts the animation (from anywhere)</translation>
    </message>
    <message>
        <source>Alt+B</source>
        <translation>Alt+P</translation>
    </message>
    <message>
        <source>Menü „Bild“: kopieren, speichern, drucken</source>
        <translation>menu “Picture”: copy, save, print</translation>
    </message>
    <message>
        <source>auf dem Bild: Finger halten, zwei Finger spreizen oder schließen, zwei Finger ziehen</source>
        <translation>on the picture: hold a finger, spread or pinch two fingers, drag two fingers</translation>
    </message>
    <message>
        <source>öffnet das Menü des Bildes; vergrößert oder verkleinert das Bild um eine Stufe; verschiebt das Bild</source>
        <translation>opens the picture&apos;s menu; zooms the picture in or out by a step; moves the picture</translation>
    </message>
</context>
<context>
    <name>LessonDisplay</name>
    <message>
        <source>Tag %1 (Modelltage, 360 im Jahr)</source>
        <translation>Day %1 (model days, 360 a year)</translation>
    </message>
    <message>
        <source>1 Jahr</source>
        <translation>1 year</translation>
    </message>
    <message>
        <source>%1 Jahre</source>
        <translation>%1 years</translation>
    </message>
    <message>
        <source> und 1 Tag</source>
        <translation> and 1 day</translation>
    </message>
    <message>
        <source> und %1 Tage</source>
        <translation> and %1 days</translation>
    </message>
    <message>
        <source>Tag %1 (Modelltage: %2%3)</source>
        <translation>Day %1 (model days: %2%3)</translation>
    </message>
    <message>
        <source>1 Mondphasen-Zyklus (synodisch: 30 Tage)</source>
        <translation>1 cycle of phases (synodic: 30 days)</translation>
    </message>
    <message>
        <source>%1 Mondphasen-Zyklen (synodisch: 30 Tage)</source>
        <translation>%1 cycles of phases (synodic: 30 days)</translation>
    </message>
    <message>
        <source>1 Mondphasen-Zyklus (synodischer Monat: 30 Tage)</source>
        <translation>1 cycle of phases (synodic month: 30 days)</translation>
    </message>
    <message>
        <source>%1 Mondphasen-Zyklen (synodischer Monat: 30 Tage)</source>
        <translation>%1 cycles of phases (synodic month: 30 days)</translation>
    </message>
    <message>
        <source>1 Umlauf (siderisch: %1 Tage)</source>
        <translation>1 lap (sidereal: %1 days)</translation>
    </message>
    <message>
        <source>%1 Umläufe (siderisch: %2 Tage)</source>
        <translation>%1 laps (sidereal: %2 days)</translation>
    </message>
    <message>
        <source>1 Tag pro Sekunde</source>
        <translation>1 day a second</translation>
    </message>
    <message>
        <source>%1 Tage pro Sekunde</source>
        <translation>%1 days a second</translation>
    </message>
    <message>
        <source>keine Marken:
„Mond-Spur“ ist aus</source>
        <translation>no marks:
“Moon&apos;s trail” is off</translation>
    </message>
    <message>
        <source>Licht von
der Sonne</source>
        <translation>Light from
the Sun</translation>
    </message>
    <message>
        <source>Blick von der Erde</source>
        <translation>View from the Earth</translation>
    </message>
    <message>
        <source>%1 % beleuchtet</source>
        <translation>%1 % lit</translation>
    </message>
    <message>
        <source>Nicht maßstäblich: Die Sonne ist hier %1-mal so groß wie die Erde, in Wirklichkeit 109-mal; auch die Abstände stimmen nicht.</source>
        <translation>Not to scale: the Sun is %1 times the Earth&apos;s size here, 109 times in reality; the distances are not true either.</translation>
    </message>
    <message>
        <source>Warum Schleifen?</source>
        <translation>Why loops?</translation>
    </message>
    <message>
        <source>Die Schleifen kommen nur vom viel zu großen Mondabstand: %1</source>
        <translation>The loops come only from the Moon&apos;s far too large distance: %1</translation>
    </message>
    <message>
        <source>„Mondbahn bei jedem Abstand …“</source>
        <translation>“Moon&apos;s path at any distance …”</translation>
    </message>
</context>
<context>
    <name>LessonMenu</name>
    <message>
        <source>Unterricht</source>
        <translation>Lesson</translation>
    </message>
    <message>
        <source>Start/Stop</source>
        <translation>Run/Halt</translation>
    </message>
    <message>
        <source>Ein Schritt</source>
        <translation>One step</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Zähler und Tempo in der Statusleiste</source>
        <translation>Counter and speed in the status bar</translation>
    </message>
    <message>
        <source>Spuren löschen</source>
        <translation>Clear trails</translation>
    </message>
    <message>
        <source>Mondbahn bei jedem Abstand …</source>
        <translation>Moon&apos;s path at any distance …</translation>
    </message>
    <message>
        <source>Tasten …</source>
        <translation>Keys …</translation>
    </message>
    <message>
        <source>Mondphasen auf der Mond-Spur</source>
        <translation>Moon&apos;s phases on its trail</translation>
    </message>
    <message>
        <source>Bild vergrößern</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Bild verkleinern</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Bild in Originalgröße</source>
        <translation>Picture at its own size</translation>
    </message>
    <message>
        <source>Tag- und Nachtseite</source>
        <translation>Day and night sides</translation>
    </message>
    <message>
        <source>Blick von der Erde</source>
        <translation>View from the Earth</translation>
    </message>
    <message>
        <source>bis zum nächsten Vollmond</source>
        <translation>on to the next full moon</translation>
    </message>
    <message>
        <source>bis zum nächsten Neumond</source>
        <translation>on to the next new moon</translation>
    </message>
    <message>
        <source>bis zum nächsten Halbmond</source>
        <translation>on to the next half moon</translation>
    </message>
    <message>
        <source>Beschriftung</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Tafelmodus</source>
        <translation>Board mode</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>%1-fach</source>
        <translation>%1 ×</translation>
    </message>
    <message>
        <source>Bildschirm</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Beamer (starker Kontrast)</source>
        <translation>Projector (strong contrast)</translation>
    </message>
    <message>
        <source>Druck (weiß, für Graustufen)</source>
        <translation>Print (white, for greyscale)</translation>
    </message>
    <message>
        <source>Kontrast und Farben</source>
        <translation>Contrast and colours</translation>
    </message>
</context>
<context>
    <name>PathWindow</name>
    <message>
        <source>Mondbahn bei jedem Abstand</source>
        <translation>Moon&apos;s path at any distance</translation>
    </message>
    <message>
        <source>Abstand des Mondes</source>
        <translation>Moon&apos;s distance</translation>
    </message>
    <message>
        <source>Abstand des Mondes von der Erde, als Teil des Abstands der Erde von der Sonne</source>
        <translation>The Moon&apos;s distance from the Earth, as a fraction of the Earth&apos;s distance from the Sun</translation>
    </message>
    <message>
        <source>Wirklichkeit</source>
        <translation>reality</translation>
    </message>
    <message>
        <source>Im Programm ist der Mond 0,30-mal so weit von der Erde entfernt wie die Erde von der Sonne. In Wirklichkeit sind es 384 400 km zu 149,6 Mio. km, nur 0,0026-mal so weit: Das Programm zeigt den Abstand über hundertmal zu groß. Nur deshalb macht die Mondbahn um die Sonne Schleifen.

In Wirklichkeit zieht die Sonne den Mond etwa doppelt so stark an wie die Erde. Darum ist seine Bahn überall zur Sonne hin gekrümmt, wie die Bahn der Erde, nur ein wenig gewellt.

1/13 und 1/169: Im Modelljahr läuft der Mond 13-mal um die Erde, während die Erde einmal um die Sonne läuft. Bleibt es bei 13 Runden, so macht die Bahn Schleifen, solange der Mond mehr als 1/13 des Abstands Sonne–Erde von der Erde entfernt ist: Dann läuft er außen zeitweise rückwärts. Bei genau 1/13 hat sie Spitzen, darunter Wellen. Unter 1/169 (169 = 13 × 13) ist sie überall zur Sonne hin gekrümmt.</source>
        <translation>In the program the Moon is 0.30 times as far from the Earth as the Earth is from the Sun. In reality it is 384,400 km to 149.6 million km, only 0.0026 times as far: the program shows the distance more than a hundred times too large. Only that is why the Moon&apos;s path around the Sun makes loops.

In reality the Sun pulls the Moon about twice as strongly as the Earth does. So its path is curved towards the Sun everywhere, like the Earth&apos;s path, only a little wavy.

1/13 and 1/169: in the model year the Moon goes round the Earth 13 times while the Earth goes round the Sun once. Keeping those 13 laps, the path has loops while the Moon is more than 1/13 of the Sun–Earth distance from the Earth: on the outside it then runs backwards for a while. At exactly 1/13 it has cusps, below that waves. Below 1/169 (169 = 13 × 13) it is curved towards the Sun everywhere.</translation>
    </message>
    <message>
        <source>Abstand Erde–Mond = %1 × Abstand Sonne–Erde: %2</source>
        <translation>Earth–Moon distance = %1 × Sun–Earth distance: %2</translation>
    </message>
    <message>
        <source>Bahn mit Schleifen</source>
        <translation>path with loops</translation>
    </message>
    <message>
        <source>Bahn mit Spitzen</source>
        <translation>path with cusps</translation>
    </message>
    <message>
        <source>Bahn mit Wellen</source>
        <translation>path with waves</translation>
    </message>
    <message>
        <source>Bahn überall zur Sonne hin gekrümmt</source>
        <translation>path curved towards the Sun everywhere</translation>
    </message>
</context>
<context>
    <name>PhaseMarks</name>
    <message>
        <source>Vollmond</source>
        <translation>full moon</translation>
    </message>
    <message>
        <source>Neumond</source>
        <translation>new moon</translation>
    </message>
    <message>
        <source>zunehmende Sichel</source>
        <translation>waxing crescent</translation>
    </message>
    <message>
        <source>zunehmender Halbmond (erstes Viertel)</source>
        <translation>waxing half moon (first quarter)</translation>
    </message>
    <message>
        <source>zunehmender Mond</source>
        <translation>waxing gibbous</translation>
    </message>
    <message>
        <source>abnehmender Mond</source>
        <translation>waning gibbous</translation>
    </message>
    <message>
        <source>abnehmender Halbmond (letztes Viertel)</source>
        <translation>waning half moon (last quarter)</translation>
    </message>
    <message>
        <source>abnehmende Sichel</source>
        <translation>waning crescent</translation>
    </message>
</context>
<context>
    <name>PictureExport</name>
    <message>
        <source>Bild kopieren</source>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>Bild speichern …</source>
        <translation>Save picture …</translation>
    </message>
    <message>
        <source>Drucken …</source>
        <translation>Print …</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht gespeichert werden:
%1

%2</source>
        <translation>The picture could not be saved:
%1

%2</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht umgewandelt werden.</source>
        <translation>The picture could not be converted.</translation>
    </message>
    <message>
        <source>Die Datei konnte nicht vollständig geschrieben werden. Ist der Datenträger voll?</source>
        <translation>The file could not be written completely. Is the disk full?</translation>
    </message>
    <message>
        <source>„%1“ ist ein Ordner, keine Datei; er wird nicht ersetzt.</source>
        <translation>“%1” is a folder, not a file; it is not replaced.</translation>
    </message>
    <message>
        <source>„%1“ ist eine benannte Pipe (FIFO), keine gewöhnliche Datei; sie wird nicht ersetzt.</source>
        <translation>“%1” is a named pipe (FIFO), not a regular file; it is not replaced.</translation>
    </message>
    <message>
        <source>„%1“ ist ein Gerät, keine gewöhnliche Datei; es wird nicht ersetzt.</source>
        <translation>“%1” is a device, not a regular file; it is not replaced.</translation>
    </message>
    <message>
        <source>„%1“ ist ein Socket, keine gewöhnliche Datei; er wird nicht ersetzt.</source>
        <translation>“%1” is a socket, not a regular file; it is not replaced.</translation>
    </message>
    <message>
        <source>„%1“ ist keine gewöhnliche Datei; sie wird nicht ersetzt.</source>
        <translation>“%1” is not a regular file; it is not replaced.</translation>
    </message>
    <message>
        <source>Im Ordner „%1“ kann keine neue Datei angelegt werden (%2). Das Bild wird dort zuerst unter einem anderen Namen geschrieben und erst fertig umbenannt.</source>
        <translation>No new file can be made in the folder “%1” (%2). The picture is first written there under another name, and renamed only when complete.</translation>
    </message>
    <message>
        <source>Für das Bild mit %1 × %2 Pixeln (%3 MB) ist nicht genug Speicher frei.</source>
        <translation>There is not enough free memory for the picture of %1 × %2 pixels (%3 MB).</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht kopiert werden.

%1</source>
        <translation>The picture could not be copied.

%1</translation>
    </message>
    <message>
        <source>Es ist kein Drucker eingerichtet.</source>
        <translation>No printer is set up.</translation>
    </message>
    <message>
        <source>Mit „Bild speichern …“ lässt sich das Bild als PNG- oder SVG-Datei sichern; als PDF-Datei gibt es der Druckdialog aus.</source>
        <translation>“Save picture …” keeps the picture in a PNG or SVG file; the print dialog puts it out as a PDF file.</translation>
    </message>
    <message>
        <source>Mit „Bild speichern …“ lässt sich das Bild als PNG- oder SVG-Datei sichern.</source>
        <translation>“Save picture …” keeps the picture in a PNG or SVG file.</translation>
    </message>
    <message>
        <source>Als PDF drucken …</source>
        <translation>Print as PDF …</translation>
    </message>
    <message>
        <source>„%1“ ist ein Verweis auf die Datei
%2
Soll diese Datei ersetzt werden?</source>
        <translation>“%1” is a link to the file
%2
Replace that file?</translation>
    </message>
    <message>
        <source>„%1“ ist ein Verweis auf
%2
Das Bild dort neu anlegen?</source>
        <translation>“%1” is a link to
%2
Create the picture there?</translation>
    </message>
    <message>
        <source>Das Bild ist größer als %1 Megapixel und wurde dafür verkleinert. Als SVG gespeichert behält es alle Einzelheiten.</source>
        <translation>The picture is larger than %1 megapixels and was made smaller for it. Saved as SVG, it keeps every detail.</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht gedruckt werden.

%1</source>
        <translation>The picture could not be printed.

%1</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht gedruckt werden:
%1

%2</source>
        <translation>The picture could not be printed:
%1

%2</translation>
    </message>
    <message>
        <source>Die Seite konnte nicht angelegt werden.</source>
        <translation>The page could not be made.</translation>
    </message>
    <message>
        <source>Der Drucker nimmt keinen Auftrag an.</source>
        <translation>The printer accepts no job.</translation>
    </message>
    <message>
        <source>Der Auftrag konnte nicht abgeschlossen werden.</source>
        <translation>The job could not be finished.</translation>
    </message>
</context>
<context>
    <name>SceneView</name>
    <message>
        <source>Erde</source>
        <translation>Earth</translation>
    </message>
    <message>
        <source>Sonne</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Mond</source>
        <translation>Moon</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Animation der Selvaro</source>
        <translation>Animation of the Selvaro</translation>
    </message>
    <message>
        <source>Animation</source>
        <translation>Motion</translation>
    </message>
    <message>
        <source>Statusleiste</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>Bezugssystem</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Erde</source>
        <translation>Earth</translation>
    </message>
    <message>
        <source>Sonne</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Animation starten</source>
        <translation>Run the animation</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Animation anhalten</source>
        <translation>Halt the animation</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Halt</translation>
    </message>
    <message>
        <source>Mond-Spur</source>
        <translation>Moon&apos;s trail</translation>
    </message>
    <message>
        <source>Erd-Spur</source>
        <translation>Earth&apos;s trail</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>About</translation>
    </message>
    <message>
        <source>neu</source>
        <translation>new</translation>
    </message>
    <message>
        <source>beenden</source>
        <translation>quit</translation>
    </message>
    <message>
        <source>© 2026 Selvaro-Team</source>
        <translation>© 2026 the Selvaro team</translation>
    </message>
    <message>
        <source>support: eMail an Autor</source>
        <translation>support: e-mail the author</translation>
    </message>
    <message>
        <source>läuft</source>
        <translation>running</translation>
    </message>
    <message>
        <source>angehalten</source>
        <translation>halted</translation>
    </message>
    <message>
        <source>Bezugssystem %1, Animation %2</source>
        <translation>Frame %1, animation %2</translation>
    </message>
    <message>
        <source>Nicht genügend Timer verfügbar.</source>
        <translation>Not enough timers available.</translation>
    </message>
    <message>
        <source>Bild</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>WebPage</name>
    <message>
        <source>Selvaro ist beendet. Sie können diesen Tab jetzt schließen.</source>
        <translation>Selvaro has ended. You may close this tab now.</translation>
    </message>
    <message>
        <source>Dieser Browser kann Selvaro nicht ausführen: ihm fehlt WebAssembly.</source>
        <translation>This browser cannot run Selvaro: it lacks WebAssembly.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Selvaro konnte nicht geladen werden: die Datei selvaro_core.wasm fehlt oder ist beschädigt.</source>
        <translation>Selvaro could not be loaded: the file selvaro_core.wasm is missing or damaged.</translation>
    </message>
    <message>
        <source>Als PNG-Bild</source>
        <translation>As a PNG picture</translation>
    </message>
    <message>
        <source>Als SVG-Grafik</source>
        <translation>As an SVG graphic</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>selvaro</name>
    <message>
        <source>Animation der Selvaro: die Bewegung des Mondes um die Erde und mit ihr um die Sonne.</source>
        <translation>Animation of the Selvaro: the motion of the Moon about the Earth, and with it about the Sun.</translation>
    </message>
    <message>
        <source>selvaro: no graphical desktop found (X11 or Wayland); Selvaro needs one to show its window.</source>
        <translation>selvaro: no graphical desktop found (X11 or Wayland); Selvaro needs one to show its window.</translation>
    </message>
    <message>
        <source>Sprache des Fensters: de (Deutsch, Voreinstellung) oder en (English).</source>
        <translation>The window&apos;s language: de (Deutsch, the default) or en (English).</translation>
    </message>
    <message>
        <source>selvaro: Sprache „%1“ gibt es nicht; es gibt %2. Weiter auf Deutsch.</source>
        <translation>selvaro: there is no language “%1”; there are %2. Going on in German.</translation>
    </message>
    <message>
        <source>Lädt Qts Bibliothek für automatische Tests (qttestability).</source>
        <translation>Loads Qt&apos;s library for automated tests (qttestability).</translation>
    </message>
    <message>
        <source>Stil der Bedienelemente, zum Beispiel Fusion oder Windows.</source>
        <translation>The style of the controls, for example Fusion or Windows.</translation>
    </message>
    <message>
        <source>Style Sheet für die Bedienelemente.</source>
        <translation>A style sheet for the controls.</translation>
    </message>
    <message>
        <source>Nennt am Ende, wie viele Widgets noch da sind (Hilfe zur Fehlersuche).</source>
        <translation>Says at the end how many widgets are left (debugging helper).</translation>
    </message>
    <message>
        <source>selvaro: Der Option „%1“ fehlt ihr Wert &lt;%2&gt;.</source>
        <translation>selvaro: option “%1” is missing its value &lt;%2&gt;.</translation>
    </message>
</context>
</TS>
