// SPDX-License-Identifier: GPL-3.0-or-later
// The page's window: the controls of the desktop's form as HTML, the
// client area's picture on a canvas, and the animation timer on the
// display's frames. What the scene does and when a step is due is the
// core's; the page shows it and forwards the user's input.
import assets from 'selvaro-assets';
import { Body, Core, Dot, Halbmond, Neumond, Vollmond } from './core';
import { LessonPictures, Part } from './lesson';
import { Lesson, Picture, Rect } from './picture';
import pageTexts from './pagetexts.js';
import { accelerated, arg, assignAccelerators, chooseLanguage, languages, tr } from './texts';

// The design's client area and status bar.
const CW = 792;
const CH = 554;
const SB = 19;
const FrameErde = 0;
const FrameSonne = 1;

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
    ['F5', 'startet oder stoppt die Animation (von überall)'],
    ['. (Punkt)', 'ein Schritt der Animation, solange sie angehalten ist'],
    ['F11', 'Vollbild ein oder aus; Esc verlässt es'],
    ['F1', 'diese Liste der Tasten'],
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
        core.reset(CW, CH, SB, this.frame);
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
                    { caption: tr('Vollbild'), id: 'MMvollbild', shortcut: 'F11', action: () => this.fullScreen() },
                    { caption: tr('Zähler und Tempo in der Statusleiste'), id: 'MMzaehler', checkable: true, action: () => this.toggleCounter() },
                    { caption: tr('Spuren löschen'), id: 'MMspurenLoeschen', action: () => this.clearTrails() },
                    { caption: tr('Tasten …'), id: 'MMtasten', shortcut: 'F1', action: () => this.showKeys() },
                    { caption: tr('Tag- und Nachtseite'), id: 'MMtagNacht', checkable: true, action: () => this.toggleLesson('MMtagNacht') },
                    { caption: tr('Blick von der Erde'), id: 'MMblick', checkable: true, action: () => this.toggleLesson('MMblick') },
                    { caption: tr('bis zum nächsten Vollmond'), id: 'MMbisVollmond', action: () => this.seek(Vollmond) },
                    { caption: tr('bis zum nächsten Neumond'), id: 'MMbisNeumond', action: () => this.seek(Neumond) },
                    { caption: tr('bis zum nächsten Halbmond'), id: 'MMbisHalbmond', action: () => this.seek(Halbmond) },
                ],
            },
        ];
        this.menuBar = element('div', { id: 'MainMenu1', class: 'menubar', role: 'menubar' });
        const titles = assignAccelerators(menus.map((m) => m.caption));
        menus.forEach((menu, m) => {
            const bar = element('button', { id: menu.id, class: 'menutitle', role: 'menuitem', 'aria-haspopup': 'true', tabindex: '-1' }, captionNodes(titles[m]));
            const list = element('div', { class: 'menu', role: 'menu', hidden: '' });
            const captions = assignAccelerators(menu.items.map((i) => i.caption));
            menu.items.forEach((item, i) => {
                const attributes: { [name: string]: string } = item.checkable
                    ? { id: item.id, class: 'menuitem', role: 'menuitemcheckbox', 'aria-checked': 'false', tabindex: '-1' }
                    : { id: item.id, class: 'menuitem', role: 'menuitem', tabindex: '-1' };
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

        this.tip = element('div', { class: 'tooltip', role: 'tooltip', hidden: '' });
        this.contextMenu = element('div', { class: 'menu context', role: 'menu', hidden: '' });
        const commands: [string, () => void][] = [
            [tr('Bild kopieren'), () => this.copyPicture()],
            [tr('Bild speichern …'), () => this.savePicture()],
            [tr('Drucken …'), () => this.printPicture()],
        ];
        for (const [caption, action] of commands) {
            const item = element('button', { class: 'menuitem', role: 'menuitem', tabindex: '-1' }, [caption]);
            item.addEventListener('click', () => {
                this.contextMenu.hidden = true;
                action();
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
            if (event.pointerType === 'touch') {
                const { offsetX, offsetY } = event;
                press = window.setTimeout(() => this.showContextMenu(offsetX, offsetY), 600);
            }
        });
        for (const type of ['pointerup', 'pointercancel', 'pointermove'])
            canvas.addEventListener(type, () => window.clearTimeout(press));

        this.client.append(rg, gb, status, this.contextMenu, this.tip);
        this.form.append(this.client);
        document.addEventListener('keydown', (event) => this.key(event));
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
        this.core.layout(CW, CH, SB, frame);
        this.repaint();
        this.showLoopNote();
    }

    private MMneuClick(): void {
        this.deliverDue();
        this.core.reset(CW, CH, SB, this.frame);
        this.picture.clearDots();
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

    private followScreen(): void {
        const ratio = Picture.ratioFor(window.devicePixelRatio || 1);
        if (ratio !== this.picture.devicePixelRatio()) {
            this.picture.setRatio(ratio, this.core.allDots());
            this.repaintAll();
        }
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
                }
            });
            this.applyLesson(bodies, true);
            this.picture.paint(bodies, this.damage);
            this.picture.paintDots(this.newDots);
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
        const want: Lesson = {};
        const r = this.picture.devicePixelRatio();
        if (this.dayNight || this.insetOn) {
            const phase = this.core.phase();
            if (this.dayNight) {
                const lit = this.lessonTable(`daynight-${r}`, () => this.lessonPictures.dayNight(r));
                want.erde = lit?.erde.get(phase.sun);
                want.mond = lit?.mond.get(phase.sun);
                if (this.frame === FrameErde)
                    want.arrow = this.lessonTable(`arrow-${r}`, () => this.lessonPictures.arrows(r))?.get(phase.sun);
            }
            if (this.insetOn)
                want.inset = this.lessonTable(`inset-${r}`, () => this.lessonPictures.insets(r))?.get(phase.angle);
            // Ready for a picture taken away.
            this.lessonTable(`note-${r}`, () => this.lessonPictures.note(r));
        }
        const old = this.shownLesson;
        if (damage) {
            if (old.erde !== want.erde)
                this.damage.push(bodies[0]);
            if (old.mond !== want.mond)
                this.damage.push(bodies[2]);
            if (old.arrow !== want.arrow)
                this.damage.push(...(old.arrow ?? []), ...(want.arrow ?? []));
            if (old.inset !== want.inset)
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
        const r = this.picture.devicePixelRatio();
        const name = `note-${r}`;
        return this.lessonTables.has(name) ? (this.lessonTables.get(name) as Part) : this.lessonPictures.note(r);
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
            const command = { c: () => this.copyPicture(), s: () => this.savePicture(), p: () => this.printPicture() }[event.key.toLowerCase()];
            if (command) {
                event.preventDefault();
                command();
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
        const items = [...open.list.children] as HTMLElement[];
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

    private showContextMenu(x: number, y: number): void {
        this.contextMenu.style.left = `${x}px`;
        this.contextMenu.style.top = `${y}px`;
        this.contextMenu.hidden = false;
        (this.contextMenu.firstElementChild as HTMLElement).focus();
    }

    // --- the picture for a worksheet --------------------------------------------

    private pictureName(): string {
        const d = new Date();
        const two = (n: number) => String(n).padStart(2, '0');
        const frame = this.frame === FrameSonne ? tr('Sonne') : tr('Erde');
        return `Selvaro-${frame}-${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}.png`;
    }

    private async pictureCanvas(): Promise<HTMLCanvasElement> {
        this.deliverDue();
        const note = this.dayNight || this.insetOn ? await this.pictureNote() : undefined;
        return this.picture.taken(note);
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

    private savePicture(): void {
        void this.pictureBlob().then((blob) => {
            const a = element('a', { href: URL.createObjectURL(blob), download: this.pictureName() });
            document.body.append(a);
            a.click();
            a.remove();
            setTimeout(() => URL.revokeObjectURL(a.href), 10000);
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
            setRatio: (r: number) => {
                this.picture.setRatio(r, this.core.allDots());
                this.repaintAll();
                this.repaint();
            },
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
        };
    }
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
    const picture = await Picture.create(CW, CH);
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
