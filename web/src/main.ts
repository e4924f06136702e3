// SPDX-License-Identifier: GPL-3.0-or-later
// The page's window: the controls of the desktop's form as HTML, the
// client area's picture on a canvas, and the animation timer on the
// display's frames. What the scene does and when a step is due is the
// core's; the page shows it and forwards the user's input.
import assets from 'selvaro-assets';
import { Body, Core, Dot, Halbmond, Neumond, Vollmond } from './core';
import { LessonPictures, Part } from './lesson';
import { Lesson, loadLabelPictures, loadPhasePictures, Picture, ratioKey, Rect, SchemeSources, SpriteSources } from './picture';
import { PathWindow } from './pathwindow';
import { svgText } from './svg';
import pageTexts from './pagetexts.js';
import { accelerated, arg, assignAccelerators, chooseLanguage, languages, tr } from './texts';

// The design's client area and status bar, and the menu bar above them.
const CW = 792;
const CH = 554;
const MenuBarHeight = 23;
const SB = 19;
const FrameErde = 0;
const FrameSonne = 1;
// A trail dot's side.
const DotSize = 6;

// A clock the tests may set: with ?clock=manual the page waits for
// selvaro.advance() instead of the display's frames.
const manualClock = new URLSearchParams(location.search).get('clock') === 'manual';
let manualNow = 0;
const now = (): number => (manualClock ? manualNow : performance.now());

function element<K extends keyof HTMLElementTagNameMap>(
    tag: K,
    attributes: { [name: string]: string } = {},
    children: (Node | string)[] = [],
): HTMLElementTagNameMap[K] {
    const e = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes))
        e.setAttribute(name, value);
    e.append(...children);
    return e;
}

// A caption's accelerator underlined, as the desktop draws it.
function captionNodes(caption: string): (Node | string)[] {
    const { text, key } = accelerated(caption);
    if (!key)
        return [text];
    const i = caption.indexOf('&');
    return [text.slice(0, i), element('u', {}, [key]), text.slice(i + 1)];
}

function place(e: HTMLElement, left: number, top: number, width: number, height: number): void {
    Object.assign(e.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
}

interface MenuItem {
    caption: string;
    id: string;
    href?: string;
    action?: () => void;
    shortcut?: string;
    checkable?: boolean;
    // A line above it, as the desktop's menu has between its groups.
    separated?: boolean;
    // One of a group of which one is checked, under the group's caption
    // where it is the first: the desktop's submenu, laid out in the menu.
    radio?: boolean;
    heading?: string;
}

// The Moon's phases by the core's numbers, as the desktop names them.
const PhaseNames = [
    'Neumond',
    'zunehmende Sichel',
    'zunehmender Halbmond (erstes Viertel)',
    'zunehmender Mond',
    'Vollmond',
    'abnehmender Mond',
    'abnehmender Halbmond (letztes Viertel)',
    'abnehmende Sichel',
];

// The keys the page answers, as the desktop's keys window lists them.
const Keys: [string, string][] = [
    ['Tab, Umschalt+Tab', 'springt zum nächsten oder vorigen Bedienelement, das zu sehen ist, und wieder von vorn'],
    ['Pfeil auf, Pfeil ab', 'wählt das andere Bezugssystem, wenn eines ausgewählt ist'],
    ['Leertaste, Eingabetaste', 'betätigt die ausgewählte Schaltfläche; nach „Start“ ist „Stop“ ausgewählt, nach „Stop“ wieder „Start“'],
    ['Leertaste', 'setzt oder entfernt das Häkchen im ausgewählten Kästchen'],
    ['Pfeil links, Pfeil rechts, Pos1, Ende', 'Geschwindigkeit um einen Schritt langsamer oder schneller, ganz langsam oder ganz schnell'],
    ['F10', 'öffnet die Menüleiste bei „Animation“; Pfeil links und rechts wechseln das Menü, Esc schließt es'],
    ['Strg+C, Strg+S, Strg+P', 'Bild kopieren, speichern oder drucken'],
    ['Alt+A, dann N oder B', 'Menü „Animation“: „neu“, „beenden“'],
    ['Alt+I, dann 2, W oder S', 'Menü „Info“: Copyright, Webseite, E-Mail an den Autor'],
    ['Alt+U', 'Menü „Unterricht“'],
    ['Alt+B', 'Menü „Bild“: kopieren, speichern, drucken'],
    ['auf dem Bild: Finger halten, zwei Finger spreizen oder schließen, zwei Finger ziehen', 'öffnet das Menü des Bildes; vergrößert oder verkleinert das Bild um eine Stufe; verschiebt das Bild'],
    ['F5', 'startet oder stoppt die Animation (von überall)'],
    ['. (Punkt)', 'ein Schritt der Animation, solange sie angehalten ist'],
    ['F11', 'Vollbild ein oder aus; Esc verlässt es'],
    ['Strg++ (Strg+=), Strg+-, Strg+0', 'Bild vergrößern, verkleinern (50 % bis 400 %), in Originalgröße'],
    ['F1', 'diese Liste der Tasten'],
];

// The board mode's factors, as the desktop's.
const BoardFactors = [1, 1.5, 2, 3];

// The picture's commands, in its context menu and the menu "Bild", with the
// desktop's captions, names and keys.
const PictureCommands: [string, string, string][] = [
    ['Bild kopieren', 'PictureCopy', 'Strg+C'],
    ['Bild speichern …', 'PictureSave', 'Strg+S'],
    ['Drucken …', 'PicturePrint', 'Strg+P'],
];

class Page {
    private frame = FrameErde;
    private running = false;
    private interval = 250;
    private frameMs = 1000 / 60;
    private lastFrame = 0;
    private scheduled = false;
    private tipTimer = 0;
    // Frames painted while running, and when the first frame was painted,
    // for the tests and benchmarks.
    private framesPainted = 0;
    private firstPaint = 0;
    // What the canvas shows: the bodies where it drew them, and the parts
    // changed since (the new dots); null when all of it must be drawn.
    private shownBodies: Body[] | null = null;
    private damage: Rect[] = [];
    private newDots: Dot[] = [];
    private description = '';
    private counterOn = false;
    private shownCounter = '';
    // The lesson on the Moon's phases: its two pictures, the tables of
    // their images as they arrive, and what the canvas shows of them.
    private dayNight = false;
    private insetOn = false;
    private readonly lessonPictures = new LessonPictures(document.documentElement.lang);
    private lessonTables = new Map<string, unknown>();
    private lessonLoads = new Map<string, Promise<void>>();
    private shownLesson: Lesson = {};
    private message!: HTMLSpanElement;
    private loopNote!: HTMLSpanElement;
    private phasesOn = false;
    private phasesShown: Promise<boolean> = Promise.resolve(false);
    private labelsOn = false;
    private labelsShown: Promise<boolean> = Promise.resolve(false);
    // The picture's zoom, one of the desktop's, and the screen's ratio as a
    // test may set it; the picture follows them once its pictures of the
    // ratio they give are there.
    private zoom = 1;
    private screenForTests = 0;
    private ratioShown: Promise<void> = Promise.resolve();
    private ratioComing = 0;
    // The client area, in CSS pixels: the design's, and in full screen all
    // of the screen below the menu bar, as the desktop's window has then.
    private cw = CW;
    private ch = CH;
    private status!: HTMLDivElement;
    // The middle of the part of the scene the last layout was for, and
    // whether it was made in full screen: the window centres the picture
    // on it when zoomed or in full screen, or after a layout there.
    private centre = { x: CW / 2, y: (CH - SB) / 2 };
    private laidOutInFullScreen = false;
    // Where two fingers have moved the picture, in CSS pixels.
    private pan = { x: 0, y: 0 };
    private beforeFullScreen: { zoom: number; pan: { x: number; y: number } } | null = null;

    readonly form: HTMLDivElement;
    private client!: HTMLDivElement;
    private start!: HTMLButtonElement;
    private stop!: HTMLButtonElement;
    private speed!: HTMLInputElement;
    private erdBox!: HTMLInputElement;
    private mondBox!: HTMLInputElement;
    private erdLabel!: HTMLLabelElement;
    private radios: HTMLInputElement[] = [];
    private tip!: HTMLDivElement;
    private menuBar!: HTMLDivElement;
    private openMenu: { bar: HTMLButtonElement; list: HTMLDivElement } | null = null;
    private focusBeforeMenu: HTMLElement | null = null;
    private contextMenu!: HTMLDivElement;

    constructor(private readonly core: Core, private readonly picture: Picture) {
        this.form = element('div', { id: 'Form1', class: 'form' });
        this.buildMenu();
        this.buildClient();
        core.reset(this.clientWidth(), this.clientHeight(), SB, this.frame);
        this.followScreen();
        this.repaint();
    }

    // --- the window -------------------------------------------------------

    private buildMenu(): void {
        const links = assets.links;
        const menus: { caption: string; id: string; items: MenuItem[] }[] = [
            {
                caption: tr('Animation'),
                id: 'MMAnimation',
                items: [
                    { caption: tr('neu'), id: 'MMneu', action: () => this.MMneuClick() },
                    { caption: tr('beenden'), id: 'MMbeenden', action: () => this.MMbeendenClick() },
                ],
            },
            {
                caption: tr('Info'),
                id: 'MMInfo',
                items: [
                    { caption: links.copyright.replace('&', ''), id: 'MMcopyright' },
                    { caption: links.homeCaption.replace('&', ''), id: 'MMhome', href: links.home },
                    { caption: tr('support: eMail an Autor'), id: 'eMailanAutor1', href: links.mail },
                ],
            },
            {
                caption: tr('Unterricht'),
                id: 'MMUnterricht',
                items: [
                    { caption: tr('Start/Stop'), id: 'MMstartStop', shortcut: 'F5', action: () => this.startStop() },
                    { caption: tr('Ein Schritt'), id: 'MMeinSchritt', shortcut: '.', action: () => this.oneStep() },
                    { caption: tr('Vollbild'), id: 'MMvollbild', shortcut: 'F11', checkable: true, action: () => this.fullScreen() },
                    { caption: tr('Zähler und Tempo in der Statusleiste'), id: 'MMzaehler', checkable: true, action: () => this.toggleCounter() },
                    { caption: tr('Spuren löschen'), id: 'MMspurenLoeschen', action: () => this.clearTrails() },
                    { caption: tr('Mondphasen auf der Mond-Spur'), id: 'MMphasen', checkable: true, action: () => this.togglePhases() },
                    { caption: tr('Bild vergrößern'), id: 'MMgroesser', shortcut: 'Strg++', separated: true, action: () => this.zoomBy(1) },
                    { caption: tr('Bild verkleinern'), id: 'MMkleiner', shortcut: 'Strg+-', action: () => this.zoomBy(-1) },
                    { caption: tr('Bild in Originalgröße'), id: 'MMoriginalgroesse', shortcut: 'Strg+0', action: () => this.originalSize() },
                    { caption: tr('Mondbahn bei jedem Abstand …'), id: 'MMmondbahn', separated: true, action: () => this.showPath() },
                    { caption: tr('Tasten …'), id: 'MMtasten', shortcut: 'F1', separated: true, action: () => this.showKeys() },
                    { caption: tr('Tag- und Nachtseite'), id: 'MMtagNacht', checkable: true, separated: true, action: () => this.toggleLesson('MMtagNacht') },
                    { caption: tr('Blick von der Erde'), id: 'MMblick', checkable: true, action: () => this.toggleLesson('MMblick') },
                    { caption: tr('bis zum nächsten Vollmond'), id: 'MMbisVollmond', action: () => this.seek(Vollmond) },
                    { caption: tr('bis zum nächsten Neumond'), id: 'MMbisNeumond', action: () => this.seek(Neumond) },
                    { caption: tr('bis zum nächsten Halbmond'), id: 'MMbisHalbmond', action: () => this.seek(Halbmond) },
                    { caption: tr('Beschriftung'), id: 'MMbeschriftung', checkable: true, separated: true, action: () => this.toggleLabels() },
                    ...BoardFactors.map((factor) => ({
                        caption: factor === 1 ? tr('aus') : arg(tr('%1-fach'), new Intl.NumberFormat(document.documentElement.lang).format(factor)),
                        id: `MMtafel${factor * 10}`,
                        radio: true,
                        heading: factor === 1 ? tr('Tafelmodus') : undefined,
                        action: () => this.chooseBoard(factor),
                    })),
                    ...['Bildschirm', 'Beamer (starker Kontrast)', 'Druck (weiß, für Graustufen)'].map((caption, scheme) => ({
                        caption: tr(caption),
                        id: `MMfarben${scheme}`,
                        radio: true,
                        heading: scheme === 0 ? tr('Kontrast und Farben') : undefined,
                        action: () => this.chooseScheme(scheme),
                    })),
                ],
            },
            {
                // The picture's commands, the very ones of its context menu.
                caption: tr('Bild'),
                id: 'MMBild',
                items: PictureCommands.map(([caption, id, shortcut]) => ({
                    caption: tr(caption),
                    id,
                    shortcut,
                    action: () => this.pictureCommand(id),
                })),
            },
        ];
        this.menuBar = element('div', { id: 'MainMenu1', class: 'menubar', role: 'menubar' });
        const titles = assignAccelerators(menus.map((m) => m.caption));
        menus.forEach((menu, m) => {
            const bar = element('button', { id: menu.id, class: 'menutitle', role: 'menuitem', 'aria-haspopup': 'true', tabindex: '-1' }, captionNodes(titles[m]));
            const list = element('div', { class: 'menu', role: 'menu', hidden: '' });
            const captions = assignAccelerators(menu.items.map((i) => i.caption));
            menu.items.forEach((item, i) => {
                const className = item.separated ? 'menuitem separated' : 'menuitem';
                const attributes: { [name: string]: string } = item.checkable || item.radio
                    ? { id: item.id, class: className, role: item.radio ? 'menuitemradio' : 'menuitemcheckbox', 'aria-checked': 'false', tabindex: '-1' }
                    : { id: item.id, class: className, role: 'menuitem', tabindex: '-1' };
                if (item.heading)
                    list.append(element('div', { class: 'menuheading separated', role: 'presentation' }, [item.heading]));
                let e: HTMLElement;
                const nodes = captionNodes(captions[i]);
                if (item.shortcut)
                    nodes.push(element('span', { class: 'shortcut' }, [item.shortcut]));
                if (item.href) {
                    e = element('a', { ...attributes, href: item.href, target: '_blank', rel: 'noopener noreferrer' }, nodes);
                } else {
                    e = element('button', attributes, nodes);
                }
                e.dataset.key = (accelerated(captions[i]).key || '').toUpperCase();
                e.addEventListener('click', () => {
                    this.closeMenu(true);
                    item.action?.();
                });
                list.append(e);
            });
            bar.dataset.key = (accelerated(titles[m]).key || '').toUpperCase();
            bar.addEventListener('mousedown', (event) => {
                event.preventDefault();
                if (this.openMenu?.bar === bar)
                    this.closeMenu(true);
                else
                    this.showMenu(bar, list);
            });
            bar.addEventListener('mouseenter', () => {
                if (this.openMenu && this.openMenu.bar !== bar)
                    this.showMenu(bar, list);
            });
            this.menuBar.append(element('div', { class: 'menuholder' }, [bar, list]));
        });
        this.form.append(this.menuBar);
        this.menuBar.querySelector('#MMfarben0')!.setAttribute('aria-checked', 'true');
        this.menuBar.querySelector('#MMtafel10')!.setAttribute('aria-checked', 'true');
    }

    private buildClient(): void {
        this.client = element('div', { id: 'ClientArea', class: 'client' });
        place(this.client, 0, 0, CW, CH);
        this.client.style.position = 'relative';
        const canvas = this.picture.canvas;
        canvas.id = 'Image';
        canvas.setAttribute('role', 'img');
        canvas.className = 'picture';
        this.client.append(canvas);

        // "Bezugssystem"
        const rg = element('div', { id: 'RGBezugssystem', class: 'group', role: 'radiogroup', 'aria-labelledby': 'RGBezugssystemCaption' }, [
            element('span', { class: 'caption', id: 'RGBezugssystemCaption' }, [tr('Bezugssystem')]),
        ]);
        place(rg, 15, 15, 120, 90);
        [tr('Erde'), tr('Sonne')].forEach((caption, i) => {
            const radio = element('input', { type: 'radio', name: 'Bezugssystem', id: `RGBezugssystem${i}`, value: String(i) });
            radio.checked = i === this.frame;
            radio.addEventListener('change', () => {
                if (radio.checked)
                    this.RGBezugssystemClick(i);
            });
            const label = element('label', { class: 'radio' }, [radio, ' ', caption]);
            place(label, 9, 22 + 30 * i, 100, 24);
            rg.append(label);
            this.radios.push(radio);
        });

        // "Animation"
        const gb = element('div', { id: 'GBAnimation', class: 'group', role: 'group', 'aria-labelledby': 'GBAnimationCaption' }, [
            element('span', { class: 'caption', id: 'GBAnimationCaption' }, [tr('Animation')]),
        ]);
        place(gb, 15, 120, 120, 135);
        this.start = element('button', { id: 'ButtonAnimStart', class: 'button' }, [tr('Start')]);
        place(this.start, 8, 24, 48, 24);
        this.stop = element('button', { id: 'ButtonAnimStop', class: 'button' }, [tr('Stop')]);
        place(this.stop, 64, 24, 48, 24);
        this.stop.disabled = true;
        this.start.addEventListener('click', () => this.pressed(this.start, this.stop, () => this.ButtonAnimStartClick()));
        this.stop.addEventListener('click', () => this.pressed(this.stop, this.start, () => this.ButtonAnimStopClick()));
        this.hint(this.start, tr('Animation starten'));
        this.hint(this.stop, tr('Animation anhalten'));
        const label = element('label', { id: 'LabelGeschw', class: 'small', for: 'ScrollBarGeschw' }, [tr('Geschwindigkeit')]);
        place(label, 12, 57, 95, 16);
        this.speed = element('input', { type: 'range', id: 'ScrollBarGeschw', min: '1', max: '1000', step: '1', value: '751' });
        place(this.speed, 8, 75, 104, 13);
        this.speed.addEventListener('input', () => this.ScrollBarGeschwChange());
        this.mondBox = element('input', { type: 'checkbox', id: 'CBMondspur' });
        const mondLabel = element('label', { class: 'small check' }, [this.mondBox, ' ', tr('Mond-Spur')]);
        place(mondLabel, 8, 114, 104, 17);
        this.erdBox = element('input', { type: 'checkbox', id: 'CBErdspur' });
        this.erdLabel = element('label', { class: 'small check' }, [this.erdBox, ' ', tr('Erd-Spur')]);
        place(this.erdLabel, 8, 96, 104, 17);
        this.erdLabel.hidden = true;
        this.mondBox.addEventListener('change', () => this.boxChanged());
        this.erdBox.addEventListener('change', () => this.boxChanged());
        gb.append(this.start, this.stop, label, this.speed, this.erdLabel, mondLabel);

        // The message on the left, as the desktop's status bar shows it, and
        // the note on the loops at the right, as its permanent widget.
        this.message = element('span', { id: 'StatusMessage' });
        this.loopNote = element('span', { id: 'LoopNote', class: 'loopnote', hidden: '' });
        const status = element('div', { id: 'StatusBar', class: 'statusbar', role: 'status' }, [this.message, this.loopNote]);
        place(status, 0, CH - SB, CW, SB);
        this.status = status;

        this.tip = element('div', { class: 'tooltip', role: 'tooltip', hidden: '' });
        this.contextMenu = element('div', { class: 'menu context', role: 'menu', hidden: '' });
        for (const [caption, id] of PictureCommands) {
            const item = element('button', { class: 'menuitem', role: 'menuitem', tabindex: '-1' }, [tr(caption)]);
            item.addEventListener('click', () => {
                this.contextMenu.hidden = true;
                this.pictureCommand(id);
            });
            this.contextMenu.append(item);
        }
        canvas.addEventListener('contextmenu', (event) => {
            event.preventDefault();
            this.showContextMenu(event.offsetX, event.offsetY);
        });
        // A long press is a touch screen's right click.
        let press = 0;
        canvas.addEventListener('pointerdown', (event) => {
            // A click on the picture leaves the focus where it was.
            event.preventDefault();
            // A second finger is no long press: two fingers zoom and move.
            window.clearTimeout(press);
            if (event.pointerType === 'touch' && event.isPrimary) {
                const { offsetX, offsetY } = event;
                press = window.setTimeout(() => this.showContextMenu(offsetX, offsetY), 600);
            }
        });
        let pressedAt = { x: 0, y: 0 };
        canvas.addEventListener('pointerdown', (event) => (pressedAt = { x: event.clientX, y: event.clientY }));
        for (const type of ['pointerup', 'pointercancel'])
            canvas.addEventListener(type, () => window.clearTimeout(press));
        // A finger held still trembles a little: only a move is no press.
        canvas.addEventListener('pointermove', (event) => {
            if (Math.hypot(event.clientX - pressedAt.x, event.clientY - pressedAt.y) > 10)
                window.clearTimeout(press);
        });
        // Two fingers zoom the picture by a step each time they have spread
        // or closed by a quarter since the last one, and move it as they
        // move, as on the desktop; not the browser's own zoom and scroll.
        canvas.style.touchAction = 'none';
        let pinchFrom = 0;
        let twoFingersAt = { x: 0, y: 0 };
        const fingers = (event: TouchEvent) => {
            if (event.touches.length < 2) {
                pinchFrom = 0;
                return;
            }
            event.preventDefault();
            window.clearTimeout(press);
            const [a, b] = [event.touches[0], event.touches[1]];
            const distance = Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);
            // In the page's own pixels, which the board mode scales.
            const middle = { x: (a.clientX + b.clientX) / 2 / this.board, y: (a.clientY + b.clientY) / 2 / this.board };
            if (pinchFrom <= 0) {
                pinchFrom = distance;
                twoFingersAt = middle;
                return;
            }
            if (distance >= pinchFrom * 1.25) {
                this.zoomBy(1);
                pinchFrom = distance;
            } else if (distance <= pinchFrom * 0.8) {
                this.zoomBy(-1);
                pinchFrom = distance;
            }
            const moved = { x: qRound(middle.x - twoFingersAt.x), y: qRound(middle.y - twoFingersAt.y) };
            if (moved.x || moved.y) {
                twoFingersAt = { x: twoFingersAt.x + moved.x, y: twoFingersAt.y + moved.y };
                this.setPan(this.pan.x + moved.x, this.pan.y + moved.y);
            }
        };
        for (const type of ['touchstart', 'touchmove'] as const)
            canvas.addEventListener(type, fingers, { passive: false });
        for (const type of ['touchend', 'touchcancel'] as const)
            canvas.addEventListener(type, (event) => {
                if (event.touches.length < 2)
                    pinchFrom = 0;
            });

        this.client.append(rg, gb, status, this.contextMenu, this.tip);
        this.form.append(this.client);
        document.addEventListener('keydown', (event) => this.key(event));
        document.addEventListener('fullscreenchange', () => this.followWindow());
        window.addEventListener('resize', () => this.followWindow());
        document.addEventListener('mousedown', (event) => {
            if (this.openMenu && !this.menuBar.contains(event.target as Node))
                this.closeMenu(true);
            if (!this.contextMenu.contains(event.target as Node))
                this.contextMenu.hidden = true;
        });
        this.radios[0].tabIndex = 0;
    }

    // A hint shows after the pointer has rested half a second, for two and
    // a half seconds, as the desktop's tool tips do.
    private hint(control: HTMLElement, text: string): void {
        control.setAttribute('aria-description', text);
        // A disabled button takes no pointer events: its group box tells.
        let showTimer = 0;
        const over = () => {
            window.clearTimeout(showTimer);
            showTimer = window.setTimeout(() => {
                const r = control.getBoundingClientRect();
                const c = this.client.getBoundingClientRect();
                this.tip.textContent = text;
                this.tip.style.left = `${r.left - c.left + 4}px`;
                this.tip.style.top = `${r.bottom - c.top + 4}px`;
                this.tip.hidden = false;
                window.clearTimeout(this.tipTimer);
                this.tipTimer = window.setTimeout(() => (this.tip.hidden = true), 2500);
            }, 500);
        };
        const out = () => {
            window.clearTimeout(showTimer);
            this.tip.hidden = true;
        };
        control.addEventListener('pointerenter', over);
        control.addEventListener('pointerleave', out);
        control.addEventListener('pointerdown', out);
    }

    // --- the handlers, named as the desktop's are ---------------------------

    private ButtonAnimStartClick(): void {
        this.start.disabled = true;
        this.stop.disabled = false;
        this.setEnabled('MMeinSchritt', false);
        this.running = true;
        this.core.startTimer(now(), this.interval);
        this.schedule();
    }

    private ButtonAnimStopClick(): void {
        this.deliverDue();
        this.halt();
    }

    // Stopped on the way, the animation forgets the phase it ran to.
    private halt(): void {
        this.running = false;
        this.stop.disabled = true;
        this.start.disabled = false;
        this.setEnabled('MMeinSchritt', true);
        this.core.seek(-1);
    }

    // The step that reached the phase stops the animation as Stop does, with
    // none of the steps after it.
    private stopHere(): void {
        this.pressed(this.stop, this.start, () => this.halt());
    }

    private setEnabled(id: string, enabled: boolean): void {
        const item = this.form.querySelector<HTMLButtonElement>(`#${id}`);
        if (item)
            item.disabled = !enabled;
    }

    private ScrollBarGeschwChange(): void {
        this.deliverDue();
        this.interval = 1001 - Number(this.speed.value);
        // Running, the timer restarts: the next step one full new interval on.
        if (this.running)
            this.core.startTimer(now(), this.interval);
        this.repaint();
    }

    private RGBezugssystemClick(frame: number): void {
        this.deliverDue();
        this.frame = frame;
        this.radios.forEach((r, i) => (r.tabIndex = i === frame ? 0 : -1));
        this.erdLabel.hidden = frame !== FrameSonne;
        this.laidOutFor();
        this.core.layout(this.clientWidth(), this.clientHeight(), SB, frame);
        this.followCentre();
        this.repaint();
        this.showLoopNote();
    }

    private MMneuClick(): void {
        this.deliverDue();
        this.laidOutFor();
        this.core.reset(this.clientWidth(), this.clientHeight(), SB, this.frame);
        this.followCentre();
        this.picture.clearDots();
        this.picture.clearMarks();
        this.repaintAll();
        this.repaint();
        this.showLoopNote();
    }

    // A page cannot close a tab it did not open: the animation stops and the
    // page says it has ended, with the way back.
    private MMbeendenClick(): void {
        this.deliverDue();
        this.running = false;
        window.close();
        const again = element('button', { class: 'button', id: 'restart' }, [tr('neu')]);
        again.addEventListener('click', () => location.reload());
        const ended = element('div', { class: 'ended', role: 'alert' }, [
            element('p', {}, [tr(pageTexts.endedText)]),
            again,
        ]);
        this.form.replaceWith(ended);
        again.focus();
    }

    private boxChanged(): void {
        this.deliverDue();
        // A box's change applies after the steps due before it.
        this.core.setTrails(this.erdBox.checked, this.mondBox.checked);
        this.showLoopNote();
        if (this.picture.phasesShown()) {
            this.placeLegend();
            this.repaintAll();
            this.repaint();
        }
    }

    // A button pressed with its focus hands the focus to its partner, which
    // the press has just enabled.
    private pressed(button: HTMLButtonElement, partner: HTMLButtonElement, handler: () => void): void {
        const hadFocus = document.activeElement === button;
        handler();
        if (hadFocus && !partner.disabled)
            partner.focus();
    }

    // --- the animation --------------------------------------------------------

    private step(n: number): void {
        if (n <= 0)
            return;
        const dots = this.core.steps(n);
        this.picture.addDots(dots);
        for (const d of dots)
            this.newDots.push(d);
        if (this.core.reached())
            this.stopHere();
        if (this.phasesOn)
            this.damage.push(...this.picture.addMarks(this.core.newMarks()));
    }

    // The steps that are due but wait for the next frame are made now, so
    // that a change the user makes applies to the steps after it only.
    private deliverDue(): void {
        if (this.running) {
            this.step(this.core.dueTicks(now(), this.frameMs));
            this.repaint();
        }
    }

    private schedule(): void {
        if (this.scheduled || manualClock)
            return;
        this.scheduled = true;
        requestAnimationFrame((t) => this.onFrame(t));
    }

    private onFrame(t: number): void {
        this.scheduled = false;
        // The display's frame, from the frames themselves.
        if (this.lastFrame > 0) {
            const d = t - this.lastFrame;
            if (d > 2 && d < 100)
                this.frameMs += (d - this.frameMs) / 8;
        }
        this.lastFrame = t;
        this.frameTick();
        if (this.running)
            this.schedule();
        else
            this.lastFrame = 0;
    }

    private frameTick(): void {
        this.followScreen();
        if (this.running) {
            this.step(this.core.dueTicks(now(), this.frameMs));
            ++this.framesPainted;
        }
        this.repaint();
    }

    // Device pixels to a CSS pixel of the picture: the screen's, as the
    // nearest the pictures are made for, times the board mode's factor.
    private screenRatio(): number {
        return this.baseScreen() * this.board;
    }

    // The screen's own, whose text the phase legend's and the labels'
    // pictures are drawn as.
    private baseScreen(): number {
        return this.screenForTests || Picture.ratioFor(window.devicePixelRatio || 1);
    }

    private followScreen(): void {
        const screen = this.screenRatio();
        if (screen !== this.picture.devicePixelRatio() || screen * this.zoom !== this.picture.pictureRatio())
            this.showRatio();
    }

    // The picture at the screen's ratio and the zoom, once its pictures are
    // there; the one shown till then stays.
    private showRatio(): Promise<void> {
        const screen = this.screenRatio();
        const ratio = screen * this.zoom;
        if (ratio === this.ratioComing)
            return this.ratioShown;
        this.ratioComing = ratio;
        const language = document.documentElement.lang;
        const shown = Promise.all([
            this.picture.load(ratio),
            this.phasesOn ? phasePictures(language, this.baseScreen(), ratio) : null,
            this.labelsOn ? labelPictures(language, this.baseScreen(), ratio) : null,
            this.picture.loadScheme(this.scheme, ratio),
        ]).then(
            ([, phases, labels]) => {
                if (this.ratioComing !== ratio)
                    return;
                this.ratioComing = 0;
                this.picture.setRatio(screen, ratio, this.core.allDots());
                if (phases && this.phasesOn)
                    this.picture.setPhases(phases, this.core.allMarks());
                if (labels && this.labelsOn)
                    this.picture.setLabels(labels);
                this.followCentre();
                this.repaintAll();
                this.repaint();
            },
            () => {
                this.ratioComing = 0;
            },
        );
        this.ratioShown = shown;
        return shown;
    }

    private laidOutFor(): void {
        this.centre = { x: this.clientWidth() / 2, y: (this.clientHeight() - SB) / 2 };
        this.laidOutInFullScreen = !!document.fullscreenElement;
    }

    private centred(): boolean {
        return this.zoom !== 1 || !!document.fullscreenElement || this.laidOutInFullScreen;
    }

    // The CSS pixel of the scene's (0, 0): centred, the middle of the last
    // layout's part in the middle of the client area above the status bar.
    // Two fingers move it from there.
    private offset(): { x: number; y: number } {
        if (!this.centred())
            return { ...this.pan };
        return {
            x: this.pan.x + qRound(this.cw / 2 - this.centre.x * this.zoom),
            y: this.pan.y + qRound((this.ch - SB) / 2 - this.centre.y * this.zoom),
        };
    }

    private setPan(x: number, y: number): void {
        if (x === this.pan.x && y === this.pan.y)
            return;
        this.deliverDue();
        this.pan = { x, y };
        this.followCentre();
        this.repaint();
    }

    // "Bild in Originalgröße": the zoom and the picture's place both.
    private originalSize(): void {
        this.setZoom(1);
        this.setPan(0, 0);
    }

    // The part of the scene shown, in its pixels.
    private shownScene(): Rect {
        if (!this.centred() && !this.pan.x && !this.pan.y)
            return { left: 0, top: 0, width: this.clientWidth(), height: this.clientHeight() };
        const o = this.offset();
        const left = Math.floor(-o.x / this.zoom), top = Math.floor(-o.y / this.zoom);
        return { left, top, width: Math.ceil((this.cw - o.x) / this.zoom) - left, height: Math.ceil((this.ch - o.y) / this.zoom) - top };
    }

    private placeLegend(): void {
        const shown = this.shownScene();
        this.picture.setLegend(shown.left + shown.width, shown.top, this.mondBox.checked);
    }

    // The picture where the centring puts it, and the legend with it.
    private followCentre(): void {
        const o = this.offset();
        this.picture.setOffset(o.x, o.y, this.core.allDots());
        this.placeLegend();
        this.repaintAll();
    }

    // The scene's pixels the client area shows: at a zoom of 2, half as
    // many, as the desktop lays the scene out for.
    private clientWidth(): number {
        return Math.trunc(this.cw / this.zoom);
    }

    private clientHeight(): number {
        return Math.trunc(this.ch / this.zoom);
    }

    // One of the desktop's zooms further, within their bounds.
    private zoomBy(steps: number): void {
        const zooms = assets.zooms;
        let at = 0;
        while (at + 1 < zooms.length && zooms[at + 1] <= this.zoom)
            ++at;
        this.setZoom(zooms[Math.min(Math.max(at + steps, 0), zooms.length - 1)]);
    }

    private setZoom(zoom: number): void {
        this.deliverDue();
        this.zoom = zoom;
        const zooms = assets.zooms;
        this.setEnabled('MMgroesser', zoom < zooms[zooms.length - 1]);
        this.setEnabled('MMkleiner', zoom > zooms[0]);
        this.showRatio();
    }

    // Everything drawn afresh at the next paint.
    private repaintAll(): void {
        this.shownBodies = null;
    }

    private repaint(): void {
        const bodies = this.core.bodies();
        if (this.shownBodies) {
            // Each body's old and new place, where it moved.
            this.shownBodies.forEach((old, i) => {
                const b = bodies[i];
                if (old.left !== b.left || old.top !== b.top || old.visible !== b.visible || old.width !== b.width) {
                    this.damage.push(old, b);
                    // Its label goes with it.
                    this.damage.push(...this.picture.labelRect(old, i), ...this.picture.labelRect(b, i));
                }
            });
            this.applyLesson(bodies, true);
            // Under the marks and the labels, a new dot is drawn as a part
            // of the picture, with them over it again.
            if (this.picture.phasesShown() || this.picture.labelsShown())
                for (const d of this.newDots)
                    this.damage.push({ left: d.left, top: d.top, width: DotSize, height: DotSize });
            else
                this.picture.paintDots(this.newDots);
            this.picture.paint(bodies, this.damage);
        } else {
            this.applyLesson(bodies, false);
            this.picture.paint(bodies);
        }
        this.shownBodies = bodies;
        this.damage = [];
        this.newDots = [];
        if (!this.firstPaint)
            this.firstPaint = performance.now();
        if (this.counterOn) {
            const text = this.counterText();
            if (text !== this.shownCounter) {
                this.shownCounter = text;
                this.say(text);
            }
        }
        // Told to screen readers when it changes only: an attribute set each
        // frame costs the page a style pass each frame.
        const running = this.running ? tr('läuft') : tr('angehalten');
        const frame = this.frame === FrameSonne ? tr('Sonne') : tr('Erde');
        let description = arg(tr('Bezugssystem %1, Animation %2'), frame, running);
        // The inset is a picture: its words are told as the picture's.
        if (this.insetOn) {
            const phase = this.core.phase();
            description += ` · ${tr('Blick von der Erde')}: ${tr(PhaseNames[phase.name])}, ${arg(tr('%1 % beleuchtet'), String(phase.litPercent))}`;
        }
        if (description !== this.description) {
            this.description = description;
            this.picture.canvas.setAttribute('aria-label', tr('Animation'));
            this.picture.canvas.setAttribute('aria-description', description);
        }
    }

    // --- the lesson menu ------------------------------------------------------

    // What the enabled button does, without taking the focus.
    private startStop(): void {
        if (this.running)
            this.ButtonAnimStopClick();
        else
            this.ButtonAnimStartClick();
    }

    // One step, as the timer makes it; only while stopped.
    private oneStep(): void {
        if (this.running)
            return;
        this.step(1);
        this.repaint();
    }

    // In full screen the client area takes the screen below the menu bar;
    // the scene stays where it is until "neu" or a frame switch lays it out
    // for the part shown, as in the desktop's window.
    private followWindow(): void {
        const full = !!document.fullscreenElement;
        // Leaving full screen gives back the zoom and the picture's place of
        // before, as the desktop's window does.
        if (full && !this.beforeFullScreen)
            this.beforeFullScreen = { zoom: this.zoom, pan: { ...this.pan } };
        const before = full ? null : this.beforeFullScreen;
        if (!full)
            this.beforeFullScreen = null;
        const cw = full ? Math.max(CW, Math.floor(window.innerWidth / this.board)) : CW;
        const ch = full ? Math.max(CH, Math.floor(window.innerHeight / this.board) - MenuBarHeight) : CH;
        this.form.querySelector('#MMvollbild')!.setAttribute('aria-checked', String(full));
        if (cw === this.cw && ch === this.ch) {
            this.followCentre();
            this.repaint();
            this.giveBack(before);
            return;
        }
        this.deliverDue();
        this.cw = cw;
        this.ch = ch;
        this.form.style.width = `${cw}px`;
        place(this.client, 0, 0, cw, ch);
        place(this.status, 0, ch - SB, cw, SB);
        this.picture.setSize(cw, ch, this.core.allDots());
        this.followCentre();
        this.repaintAll();
        this.repaint();
        this.giveBack(before);
    }

    private giveBack(before: { zoom: number; pan: { x: number; y: number } } | null): void {
        if (!before)
            return;
        if (before.zoom !== this.zoom)
            this.setZoom(before.zoom);
        this.setPan(before.pan.x, before.pan.y);
    }

    private fullScreen(): void {
        if (document.fullscreenElement)
            void document.exitFullscreen().catch(() => undefined);
        else
            void document.documentElement.requestFullscreen?.().catch(() => undefined);
    }

    // The steps since "neu" in the model's calendar and the speed in words,
    // in the status bar.
    private toggleCounter(): void {
        this.counterOn = !this.counterOn;
        this.form.querySelector('#MMzaehler')!.setAttribute('aria-checked', String(this.counterOn));
        this.shownCounter = '';
        this.say(this.counterOn ? this.counterText() : '');
        this.showLoopNote();
    }

    private counterText(): string {
        const c = this.core.counter(this.interval);
        const number = (n: number, decimals = 0) =>
            // Grouped from four digits on, as Qt's locale writes them ("1.000").
            new Intl.NumberFormat(document.documentElement.lang, {
                minimumFractionDigits: decimals,
                maximumFractionDigits: decimals,
                useGrouping: 'always',
            } as unknown as Intl.NumberFormatOptions).format(n);
        // As the desktop's counter: the days as the model's, both months
        // named by what they count, the laps where they are seen, and there
        // the months in a word each, so that the line fits.
        let day = arg(tr('Tag %1 (Modelltage, 360 im Jahr)'), number(c.days));
        if (c.years > 0) {
            const years = c.years === 1 ? tr('1 Jahr') : arg(tr('%1 Jahre'), number(c.years));
            const rest = c.daysOfYear === 0 ? '' : c.daysOfYear === 1 ? tr(' und 1 Tag') : arg(tr(' und %1 Tage'), number(c.daysOfYear));
            day = arg(tr('Tag %1 (Modelltage: %2%3)'), number(c.days), years, rest);
        }
        const laps = this.frame === FrameErde;
        const cycles = laps
            ? (c.cycles === 1 ? tr('1 Mondphasen-Zyklus (synodisch: 30 Tage)') : arg(tr('%1 Mondphasen-Zyklen (synodisch: 30 Tage)'), number(c.cycles)))
            : (c.cycles === 1 ? tr('1 Mondphasen-Zyklus (synodischer Monat: 30 Tage)') : arg(tr('%1 Mondphasen-Zyklen (synodischer Monat: 30 Tage)'), number(c.cycles)));
        let text = `${day} · ${cycles}`;
        if (laps) {
            const lapDays = number(c.daysPerLap, 1);
            text += ' · ' + (c.laps === 1
                ? arg(tr('1 Umlauf (siderisch: %1 Tage)'), lapDays)
                : arg(tr('%1 Umläufe (siderisch: %2 Tage)'), number(c.laps), lapDays));
        }
        const speed = c.stepsPerSecond === 1 ? tr('1 Tag pro Sekunde') : arg(tr('%1 Tage pro Sekunde'), number(c.stepsPerSecond, c.decimals));
        return `${text} · ${speed}`;
    }

    // Both trails go, and nothing else: bodies, angles, frame and timer stay.
    private clearTrails(): void {
        this.deliverDue();
        this.core.clearTrails();
        this.picture.clearDots();
        this.picture.clearMarks();
        this.repaintAll();
        this.repaint();
        this.showLoopNote();
    }

    // At the speed set, as Start runs it; the step that reaches the phase
    // stops it.
    private seek(goal: number): void {
        this.deliverDue();
        this.core.seek(goal);
        if (!this.running)
            this.start.click();
    }

    private toggleLesson(id: 'MMtagNacht' | 'MMblick'): void {
        // The steps due before the click are drawn as they were.
        this.deliverDue();
        if (id === 'MMtagNacht')
            this.dayNight = !this.dayNight;
        else
            this.insetOn = !this.insetOn;
        this.form.querySelector(`#${id}`)!.setAttribute('aria-checked', String(id === 'MMtagNacht' ? this.dayNight : this.insetOn));
        this.repaint();
        this.showLoopNote();
    }

    // A table of the lesson's pictures, or nothing while it is on its way:
    // when it comes, the picture is drawn with it.
    private lessonTable<T>(name: string, load: () => Promise<T>): T | undefined {
        if (this.lessonTables.has(name))
            return this.lessonTables.get(name) as T;
        if (!this.lessonLoads.has(name)) {
            this.lessonLoads.set(
                name,
                load().then(
                    (t) => {
                        this.lessonTables.set(name, t);
                        this.lessonLoads.delete(name);
                        this.repaint();
                    },
                    () => {
                        this.lessonLoads.delete(name);
                    },
                ),
            );
        }
        return undefined;
    }

    // What the lesson's pictures show at this step, and where the canvas
    // must be drawn again for it: the resting Earth turns its lit half a
    // degree a step, the inset changes with each phase angle.
    private applyLesson(bodies: Body[], damage: boolean): void {
        // The pictures of ratio 1 or 2, whichever is nearer the picture's.
        const r = Picture.ratioFor(this.picture.pictureRatio());
        const want: Lesson = { ratio: r };
        if (this.dayNight || this.insetOn) {
            const phase = this.core.phase();
            if (this.dayNight) {
                const lit = this.lessonTable(`daynight-${r}`, () => this.lessonPictures.dayNight(r));
                want.erde = lit?.erde.get(phase.sun);
                want.mond = lit?.mond.get(phase.sun);
                if (this.frame === FrameErde)
                    want.arrow = this.lessonTable(`arrow-${r}`, () => this.lessonPictures.arrows(r))?.get(phase.sun);
            }
            const inset = this.insetOn ? this.lessonTable(`inset-${r}`, () => this.lessonPictures.insets(r))?.get(phase.angle) : undefined;
            if (inset) {
                // At the bottom left of what the window shows of the scene,
                // wherever the picture is zoomed or centred to.
                const shown = this.shownScene();
                const left = shown.left + 10, top = shown.top + shown.height - SB - 10 - inset.height;
                want.inset = left === inset.left && top === inset.top ? inset : { ...inset, left, top };
            }
            // Ready for a picture taken away.
            const n = Picture.ratioFor(this.picture.devicePixelRatio());
            this.lessonTable(`note-${n}`, () => this.lessonPictures.note(n));
        }
        const old = this.shownLesson;
        if (damage) {
            if (old.erde !== want.erde)
                this.damage.push(bodies[0]);
            if (old.mond !== want.mond)
                this.damage.push(bodies[2]);
            if (old.arrow !== want.arrow)
                this.damage.push(...(old.arrow ?? []), ...(want.arrow ?? []));
            const same = (a?: Part, b?: Part) => a === b || (!!a && !!b && a.image === b.image && a.left === b.left && a.top === b.top);
            if (!same(old.inset, want.inset))
                this.damage.push(...[old.inset, want.inset].filter((p): p is Part => !!p));
        }
        this.shownLesson = want;
        this.picture.setLesson(want);
    }

    // In frame "Sonne" the Moon's trail draws loops that the real Moon does
    // not make: while the lesson's pictures are on, the status bar says
    // where they come from, and leads to the window that shows it.
    private showLoopNote(): void {
        const trails = this.mondBox.checked || this.core.hasMoonTrail();
        const on = (this.dayNight || this.insetOn) && this.frame === FrameSonne && trails;
        this.loopNote.hidden = !on;
        if (!on) {
            this.loopNote.replaceChildren();
            return;
        }
        // Beside the counter, in few words: the whole sentence is its hint.
        const beside = this.counterOn;
        const sentence = tr('Die Schleifen kommen nur vom viel zu großen Mondabstand: %1');
        const target = tr('„Mondbahn bei jedem Abstand …“');
        const pathItem = this.form.querySelector<HTMLElement>('#MMmondbahn');
        const link = (text: string) => {
            if (!pathItem)
                return document.createTextNode(text);
            const a = element('a', { href: '#' }, [text]);
            a.addEventListener('click', (event) => {
                event.preventDefault();
                pathItem.click();
            });
            return a;
        };
        if (beside) {
            this.loopNote.replaceChildren(link(tr('Warum Schleifen?')));
            this.loopNote.title = arg(sentence, target);
        } else {
            const [before, after] = sentence.split('%1');
            this.loopNote.replaceChildren(before, link(target), after ?? '');
            this.loopNote.removeAttribute('title');
        }
    }

    // The line at the bottom edge of a picture taken away, while the
    // lesson's pictures are on.
    private async pictureNote(): Promise<Part | undefined> {
        if (!this.dayNight && !this.insetOn)
            return undefined;
        // In the client area's pixels, as the status bar's place is.
        const r = Picture.ratioFor(this.picture.devicePixelRatio());
        const name = `note-${r}`;
        return this.lessonTables.has(name) ? (this.lessonTables.get(name) as Part) : this.lessonPictures.note(r);
    }

    // The phases on the Moon's trail from the next step on, with their
    // legend; their pictures are fetched when first shown.
    private togglePhases(): void {
        this.deliverDue();
        this.phasesOn = !this.phasesOn;
        this.form.querySelector('#MMphasen')!.setAttribute('aria-checked', String(this.phasesOn));
        this.core.setPhases(this.phasesOn);
        this.picture.setPhases(null);
        this.repaintAll();
        this.repaint();
        if (!this.phasesOn) {
            this.phasesShown = Promise.resolve(false);
            return;
        }
        const ratio = this.picture.pictureRatio();
        this.phasesShown = phasePictures(document.documentElement.lang, this.baseScreen(), ratio).then(
            (pictures) => {
                if (!this.phasesOn || this.picture.pictureRatio() !== ratio)
                    return this.phasesOn;
                this.deliverDue();
                this.picture.setPhases(pictures, this.core.allMarks());
                this.placeLegend();
                this.repaintAll();
                this.repaint();
                return true;
            },
            () => false,
        );
    }

    // The bodies' names beside them, once their pictures are there.
    private toggleLabels(): void {
        this.labelsOn = !this.labelsOn;
        this.form.querySelector('#MMbeschriftung')!.setAttribute('aria-checked', String(this.labelsOn));
        this.damage.push(...this.picture.labelRects(this.core.bodies()));
        this.picture.setLabels(null);
        this.repaint();
        if (!this.labelsOn) {
            this.labelsShown = Promise.resolve(false);
            return;
        }
        const ratio = this.picture.pictureRatio();
        this.labelsShown = labelPictures(document.documentElement.lang, this.baseScreen(), ratio).then(
            (pictures) => {
                if (!this.labelsOn || this.picture.pictureRatio() !== ratio)
                    return this.labelsOn;
                this.picture.setLabels(pictures);
                this.damage.push(...this.picture.labelRects(this.core.bodies()));
                this.repaint();
                return true;
            },
            () => false,
        );
    }

    // The board mode: the whole page at the factor, the controls, menus and
    // status bar by a scale of the form, as one, and the picture
    // drawn at the screen's ratio times the factor, from the pictures of
    // that ratio, so that it stays crisp.
    private board = 1;
    private chooseBoard(factor: number): void {
        this.deliverDue();
        this.board = factor;
        for (const f of BoardFactors)
            this.form.querySelector(`#MMtafel${f * 10}`)!.setAttribute('aria-checked', String(f === factor));
        this.form.classList.toggle('board', factor !== 1);
        this.form.style.transform = factor === 1 ? '' : `scale(${factor})`;
        this.form.style.transformOrigin = factor === 1 ? '' : '0 0';
        this.followWindow();
        this.showRatio();
    }

    // The colour scheme's bodies and ground, once their pictures are there.
    private scheme = 0;
    private schemeShown: Promise<void> = Promise.resolve();
    private chooseScheme(scheme: number): void {
        this.scheme = scheme;
        for (let s = 0; s < 3; ++s)
            this.form.querySelector(`#MMfarben${s}`)!.setAttribute('aria-checked', String(s === scheme));
        const ratio = this.picture.pictureRatio();
        this.schemeShown = this.picture.loadScheme(scheme, ratio).then(() => {
            if (this.scheme !== scheme || this.picture.pictureRatio() !== ratio)
                return;
            this.deliverDue();
            this.picture.setScheme(scheme);
            // The panels lie on the picture's ground, as the window's do.
            document.documentElement.style.setProperty('--ground', this.picture.groundColor());
            this.repaintAll();
            this.repaint();
        });
    }

    private pathWindow: PathWindow | null = null;

    private showPath(): void {
        if (!this.pathWindow) {
            this.pathWindow = new PathWindow(this.core, tr(pageTexts.closeText));
            this.form.append(this.pathWindow.dialog);
        }
        this.pathWindow.show();
    }

    private showKeys(): void {
        let dialog = document.getElementById('KeysWindow') as HTMLDialogElement | null;
        if (!dialog) {
            const rows = Keys.map(([key, what]) => element('tr', {}, [element('td', {}, [tr(key)]), element('td', {}, [tr(what)])]));
            const close = element('button', { class: 'button' }, [tr(pageTexts.closeText)]);
            dialog = element('dialog', { id: 'KeysWindow', 'aria-labelledby': 'KeysTitle' }, [
                element('h2', { id: 'KeysTitle' }, [tr('Tasten')]),
                element('table', {}, [element('tr', {}, [element('th', {}, [tr('Taste')]), element('th', {}, [tr('was sie tut')])]), ...rows]),
                close,
            ]);
            close.addEventListener('click', () => dialog!.close());
            this.form.append(dialog);
        }
        if (!dialog.open)
            dialog.showModal();
    }

    // --- keys -----------------------------------------------------------------

    private key(event: KeyboardEvent): void {
        // A dialog open takes the keys, as the desktop's modal ones do.
        if (document.querySelector('dialog[open]'))
            return;
        if (this.openMenu) {
            this.menuKey(event);
            return;
        }
        const ctrl = event.ctrlKey || event.metaKey;
        if (event.key === 'F10' || (event.altKey && !ctrl)) {
            const bars = [...this.menuBar.querySelectorAll<HTMLButtonElement>('.menutitle')];
            const bar = event.key === 'F10' ? bars[0] : bars.find((b) => b.dataset.key === event.key.toUpperCase());
            if (bar) {
                event.preventDefault();
                this.focusBeforeMenu = document.activeElement as HTMLElement;
                this.showMenu(bar, bar.nextElementSibling as HTMLDivElement);
            }
            return;
        }
        if (event.key === 'Tab' && !ctrl && !event.altKey) {
            // Round again at either end, as the desktop's window does, rather
            // than out into the browser's own controls.
            const controls = this.tabOrder();
            const at = controls.indexOf(document.activeElement as HTMLElement);
            const next = event.shiftKey ? (at <= 0 ? controls.length - 1 : at - 1) : (at + 1) % controls.length;
            if (controls.length) {
                event.preventDefault();
                controls[next].focus();
            }
            return;
        }
        const lesson: { [key: string]: () => void } = {
            // Not the browser's reload: Start or Stop, whichever is enabled.
            F5: () => this.startStop(),
            F11: () => this.fullScreen(),
            F1: () => this.showKeys(),
        };
        if (lesson[event.key] && !ctrl && !event.altKey) {
            event.preventDefault();
            lesson[event.key]();
            return;
        }
        if (event.key === '.' && !ctrl && !event.altKey) {
            this.oneStep();
            return;
        }
        if (ctrl && !event.altKey) {
            // Not the browser's own zoom: the picture's, as the desktop's.
            const zoom = { '+': 1, '=': 1, '-': -1 }[event.key];
            if (zoom || event.key === '0') {
                event.preventDefault();
                if (zoom)
                    this.zoomBy(zoom);
                else
                    this.originalSize();
                return;
            }
            const command = PictureCommands.find(([, , shortcut]) => shortcut === `Strg+${event.key.toUpperCase()}`);
            if (command) {
                event.preventDefault();
                this.pictureCommand(command[1]);
            }
        }
        if (event.key === 'Escape')
            this.contextMenu.hidden = true;
    }

    // The controls that are shown and enabled, in the window's tab order:
    // the checked frame item, Start or Stop, the speed bar, the boxes.
    private tabOrder(): HTMLElement[] {
        const radio = this.radios[this.frame];
        return [radio, this.start, this.stop, this.speed, this.mondBox, this.erdBox].filter(
            (e) => !(e as HTMLInputElement).disabled && e.offsetParent !== null,
        );
    }

    private showMenu(bar: HTMLButtonElement, list: HTMLDivElement): void {
        if (this.openMenu)
            this.closeMenu(false);
        if (!this.focusBeforeMenu)
            this.focusBeforeMenu = document.activeElement as HTMLElement;
        list.hidden = false;
        bar.classList.add('open');
        bar.setAttribute('aria-expanded', 'true');
        this.openMenu = { bar, list };
        (list.firstElementChild as HTMLElement).focus();
    }

    private closeMenu(restoreFocus: boolean): void {
        if (!this.openMenu)
            return;
        this.openMenu.list.hidden = true;
        this.openMenu.bar.classList.remove('open');
        this.openMenu.bar.setAttribute('aria-expanded', 'false');
        this.openMenu = null;
        if (restoreFocus) {
            this.focusBeforeMenu?.focus();
            this.focusBeforeMenu = null;
        }
    }

    private menuKey(event: KeyboardEvent): void {
        const open = this.openMenu!;
        const bars = [...this.menuBar.querySelectorAll<HTMLButtonElement>('.menutitle')];
        const items = [...open.list.querySelectorAll<HTMLElement>('.menuitem')];
        const at = items.indexOf(document.activeElement as HTMLElement);
        const go = (i: number) => items[(i + items.length) % items.length].focus();
        const other = (d: number) => {
            const b = bars[(bars.indexOf(open.bar) + d + bars.length) % bars.length];
            this.showMenu(b, b.nextElementSibling as HTMLDivElement);
        };
        event.preventDefault();
        switch (event.key) {
            case 'Escape':
            case 'F10':
                this.closeMenu(true);
                return;
            case 'ArrowDown':
                go(at + 1);
                return;
            case 'ArrowUp':
                go(at - 1);
                return;
            case 'ArrowLeft':
                other(-1);
                return;
            case 'ArrowRight':
                other(1);
                return;
            case 'Enter':
            case ' ':
                items[Math.max(at, 0)].click();
                return;
        }
        const item = items.find((i) => i.dataset.key === event.key.toUpperCase());
        item?.click();
    }

    private pictureCommand(id: string): void {
        if (id === 'PictureCopy')
            this.copyPicture();
        else if (id === 'PictureSave')
            this.savePicture();
        else
            this.printPicture();
    }

    private showContextMenu(x: number, y: number): void {
        this.contextMenu.style.left = `${x}px`;
        this.contextMenu.style.top = `${y}px`;
        this.contextMenu.hidden = false;
        (this.contextMenu.firstElementChild as HTMLElement).focus();
    }

    // --- the picture for a worksheet --------------------------------------------

    private pictureName(suffix: string): string {
        const d = new Date();
        const two = (n: number) => String(n).padStart(2, '0');
        const frame = this.frame === FrameSonne ? tr('Sonne') : tr('Erde');
        return `Selvaro-${frame}-${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}${suffix}`;
    }

    private async pictureCanvas(): Promise<HTMLCanvasElement> {
        this.deliverDue();
        const note = this.dayNight || this.insetOn ? await this.pictureNote() : undefined;
        return this.picture.taken(note, Picture.ratioFor(this.picture.devicePixelRatio()));
    }

    private async pictureBlob(): Promise<Blob> {
        const canvas = await this.pictureCanvas();
        return new Promise((resolve, reject) => canvas.toBlob((b) => (b ? resolve(b) : reject(new Error('png'))), 'image/png'));
    }

    private copyPicture(): void {
        if (!navigator.clipboard || typeof ClipboardItem === 'undefined')
            return;
        void navigator.clipboard.write([new ClipboardItem({ 'image/png': this.pictureBlob() })]).catch(() => undefined);
    }

    // As the desktop's save dialog offers it: a PNG of the picture's pixels,
    // or an SVG of its shapes.
    private savePicture(): void {
        let dialog = document.getElementById('SaveDialog') as HTMLDialogElement | null;
        if (!dialog) {
            const png = element('button', { class: 'button', id: 'SavePng', autofocus: '' }, [tr(pageTexts.savePngText)]);
            const svg = element('button', { class: 'button', id: 'SaveSvg' }, [tr(pageTexts.saveSvgText)]);
            const cancel = element('button', { class: 'button', id: 'SaveCancel' }, [tr(pageTexts.cancelText)]);
            dialog = element('dialog', { id: 'SaveDialog', 'aria-labelledby': 'SaveTitle' }, [
                element('h2', { id: 'SaveTitle' }, [tr('Bild speichern')]),
                element('p', { class: 'choices' }, [png, ' ', svg, ' ', cancel]),
            ]);
            const chosen = (save: () => void) => () => {
                dialog!.close();
                save();
            };
            png.addEventListener('click', chosen(() => this.savePng()));
            svg.addEventListener('click', chosen(() => this.saveSvg()));
            cancel.addEventListener('click', () => dialog!.close());
            this.form.append(dialog);
        }
        if (!dialog.open)
            dialog.showModal();
    }

    private download(blob: Blob, name: string): void {
        const a = element('a', { href: URL.createObjectURL(blob), download: name });
        document.body.append(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }

    private savePng(): void {
        void this.pictureBlob().then((blob) => this.download(blob, this.pictureName('.png')));
    }

    private saveSvg(): void {
        const name = this.pictureName('.svg');
        this.download(new Blob([this.svg(name.slice(0, -4))], { type: 'image/svg+xml' }), name);
    }

    // The picture as the desktop writes it as SVG, titled so.
    private svg(title: string): string {
        this.deliverDue();
        const ratio = this.picture.pictureRatio();
        const overlay = this.picture.vectorOverlay();
        const embedded = (p: { width: number; height: number; svg?: string }) => ({ width: p.width, height: p.height, svg: p.svg || '' });
        return svgText({
            title,
            width: this.cw,
            height: this.ch,
            zoom: ratio / this.picture.devicePixelRatio(),
            ratio,
            offset: this.offset(),
            bodies: this.core.bodies(),
            logo: assets.logo,
            dots: this.core.allDots(),
            marks: overlay.marks,
            markPictures: overlay.markPictures && overlay.markPictures.map(embedded),
            legend: overlay.legend && { ...overlay.legend, picture: embedded(overlay.legend.picture) },
        });
    }

    // The picture alone, as large as the page allows.
    private async printPicture(): Promise<void> {
        const canvas = await this.pictureCanvas();
        const img = element('img', { class: 'print', src: canvas.toDataURL('image/png'), alt: '' });
        document.body.append(img);
        const done = () => {
            img.remove();
            window.removeEventListener('afterprint', done);
        };
        window.addEventListener('afterprint', done);
        img.decode().then(() => window.print(), () => window.print());
    }

    // A line in the status bar.
    say(text: string): void {
        this.message.textContent = text;
    }

    // --- what the tests see ---------------------------------------------------

    testInterface() {
        return {
            bodies: () => this.core.bodies(),
            allDots: (): Dot[] => this.core.allDots(),
            ratio: () => this.picture.devicePixelRatio(),
            pictureRatio: () => this.picture.pictureRatio(),
            // The screen's ratio the picture follows, as if the page were on
            // a screen of it; with the picture shown at it.
            setRatio: (r: number) => {
                this.screenForTests = r;
                return this.showRatio();
            },
            // With the zoom's pictures shown.
            zoomed: () => this.ratioShown,
            board: () => this.board,
            zoom: () => this.zoom,
            // With ?clock=manual: the clock moves to t milliseconds and a
            // display frame comes.
            advance: (t: number) => {
                manualNow = t;
                this.frameTick();
            },
            setFrameMs: (ms: number) => (this.frameMs = ms),
            // The clock moves without a display frame.
            setNow: (t: number) => (manualNow = t),
            // The steps since "neu", as the scene counts them.
            stepsMade: () => this.core.schritte(),
            framesPainted: () => this.framesPainted,
            // Headless Chromium's display runs at 60 frames a second.
            displayFrames: () => (performance.now() * 60) / 1000,
            firstPaint: () => this.firstPaint,
            coreStepsPerSecond: (n: number) => {
                const t0 = performance.now();
                this.core.setTrails(false, false);
                this.core.steps(n);
                this.core.setTrails(this.erdBox.checked, this.mondBox.checked);
                return (n * 1000) / (performance.now() - t0);
            },
            step: (n: number) => {
                this.step(n);
                this.repaint();
            },
            layout: (cw: number, ch: number) => {
                this.core.reset(cw, ch, SB, this.frame);
                this.picture.clearDots();
                this.picture.clearMarks();
                this.repaintAll();
                this.repaint();
            },
            pixels: () => this.picture.canvas.toDataURL('image/png'),
            // The picture as "Bild speichern" writes it.
            takenPixels: async () => (await this.pictureCanvas()).toDataURL('image/png'),
            // Resolves when the lesson's pictures asked for so far are there.
            lessonLoaded: async () => {
                while (this.lessonLoads.size)
                    await Promise.all(this.lessonLoads.values());
            },
            seeking: () => this.core.seeking(),
            svg: (title: string) => this.svg(title),
            clientSize: () => [this.cw, this.ch],
            offset: () => this.offset(),
            // Whether the phase marks are shown, once their pictures are
            // there.
            phasesShown: () => this.phasesShown,
            labelsShown: () => this.labelsShown,
            schemeShown: () => this.schemeShown,
        };
    }
}

// The phase marks' pictures in the page's language: inside the single file,
// else fetched beside the page when first asked for, as they are as large
// as the rest of the page.
// What the page draws beyond the pictures every start needs: those of the
// other ratios, and the phase marks' of each ratio in the page's language.
// Inside the single file, else fetched beside the page when first asked
// for, as together they are many times the rest of the page.
const parsed = new Map<string, { [key: string]: unknown }>();
function fetched<T>(inline: string, name: string, key: string): Promise<T> {
    if (inline) {
        if (!parsed.has(inline))
            parsed.set(inline, JSON.parse(inline));
        return Promise.resolve(parsed.get(inline)![key] as T);
    }
    return fetch(name).then((r) => (r.ok ? r.json() : Promise.reject(new Error(r.statusText))));
}

function spriteSources(key: string): Promise<SpriteSources> {
    const start = (assets as unknown as { [key: string]: SpriteSources | undefined })[key];
    return start ? Promise.resolve(start) : fetched(SELVARO_PICTURES, `selvaro-bild-${key}.json`, key);
}

// The legend's text is the window's on a screen of that ratio.
const phases: { [key: string]: ReturnType<typeof loadPhasePictures> } = {};
const phaseAliases: { [key: string]: string } = JSON.parse(SELVARO_PHASE_ALIASES);
function phasePictures(language: string, screen: number, ratio: number): ReturnType<typeof loadPhasePictures> {
    const asked = `${language}-${screen}-${ratioKey(ratio)}`;
    const key = phaseAliases[asked] || asked;
    if (!phases[key]) {
        const loading = fetched<Parameters<typeof loadPhasePictures>[0]>(SELVARO_PHASES, `selvaro-phasen-${key}.json`, key).then(loadPhasePictures);
        loading.catch(() => delete phases[key]);
        phases[key] = loading;
    }
    return phases[key];
}

// The labels' text is the window's on a screen of that ratio, as the
// legend's.
const labels: { [key: string]: ReturnType<typeof loadLabelPictures> } = {};
const labelAliases: { [key: string]: string } = JSON.parse(SELVARO_LABEL_ALIASES);
function labelPictures(language: string, screen: number, ratio: number): ReturnType<typeof loadLabelPictures> {
    const asked = `${language}-${screen}-${ratioKey(ratio)}`;
    const key = labelAliases[asked] || asked;
    if (!labels[key]) {
        const loading = fetched<Parameters<typeof loadLabelPictures>[0]>(SELVARO_LABELS, `selvaro-beschriftung-${key}.json`, key).then(loadLabelPictures);
        loading.catch(() => delete labels[key]);
        labels[key] = loading;
    }
    return labels[key];
}

// Qt's qRound, as QPointF::toPoint rounds: halves away from zero.
function qRound(x: number): number {
    return x >= 0 ? Math.floor(x + 0.5) : -Math.floor(-x + 0.5);
}

function fail(text: string): void {
    document.body.replaceChildren(element('p', { class: 'failure', role: 'alert' }, [text]));
}

async function main(): Promise<void> {
    const { language, unknown } = chooseLanguage(location.search);
    document.documentElement.lang = language;
    document.title = tr('Animation der Selvaro');
    if (typeof WebAssembly !== 'object') {
        fail(tr(pageTexts.noWasmText));
        return;
    }
    let core: Core;
    try {
        const inline = typeof SELVARO_WASM_BASE64 === 'string' && SELVARO_WASM_BASE64 ? Uint8Array.from(atob(SELVARO_WASM_BASE64), (c) => c.charCodeAt(0)) : undefined;
        core = await Core.load(inline);
    } catch {
        fail(tr(pageTexts.loadFailedText));
        return;
    }
    const picture = await Picture.create(CW, CH, assets.logo, spriteSources, (key) => fetched<SchemeSources>(SELVARO_SCHEMES, `selvaro-farben-${key}.json`, key));
    const page = new Page(core, picture);
    document.body.replaceChildren(page.form);
    if (unknown) {
        const text = arg(tr('selvaro: Sprache „%1“ gibt es nicht; es gibt %2. Weiter auf Deutsch.'), unknown, languages().join(', '));
        console.warn(text);
        page.say(text);
    }
    (document.getElementById('RGBezugssystem0') as HTMLElement).focus();
    (window as unknown as { selvaro: unknown }).selvaro = page.testInterface();
    document.body.dataset.ready = 'true';
}

void main();
