// SPDX-License-Identifier: GPL-3.0-or-later
// The scene core, compiled to WebAssembly from the program's own scene: the
// layout, the steps with their trail dots, and the animation timer's due
// ticks. The page only shows what it says.
import createSelvaroCore from 'selvaro-core';

export interface Body {
    left: number;
    top: number;
    width: number;
    height: number;
    color: number;
    visible: boolean;
}

export interface Counter {
    days: number;
    years: number;
    daysOfYear: number;
    cycles: number;
    stepsPerSecond: number;
    decimals: number;
    laps: number;
    daysPerLap: number;
}

// The Moon as the Earth sees it: the phase angle and the Sun's direction in
// whole degrees, the lit part in percent, the name's number (Neumond first).
export interface Phase {
    angle: number;
    sun: number;
    litPercent: number;
    name: number;
}

// The phases the animation can run to, as the core numbers them.
export const Vollmond = 0;
export const Neumond = 1;
export const Halbmond = 2;
export interface Point {
    x: number;
    y: number;
}

// The ratios of the Moon's distance to the Earth's where its path changes,
// and the step of the first new moon.
export interface PathRatios {
    program: number;
    true: number;
    cusp: number;
    convex: number;
    firstNewMoon: number;
}

export interface Dot {
    left: number;
    top: number;
    color: number;
}

// A phase mark: 0 Vollmond, 1 letztes Viertel, 2 Neumond, 3 erstes Viertel,
// at the Moon's centre in the scene's pixels.
export interface Mark {
    phase: number;
    x: number;
    y: number;
}

interface Module {
    HEAPU8: Uint8Array;
    _selvaro_bodies(): number;
    _selvaro_dots(): number;
    _selvaro_layout(cw: number, ch: number, sb: number, frame: number): void;
    _selvaro_reset(cw: number, ch: number, sb: number, frame: number): void;
    _selvaro_clear_trails(): void;
    _selvaro_set_trails(erdSpur: number, mondSpur: number): void;
    _selvaro_steps(n: number): number;
    _selvaro_seek(goal: number): void;
    _selvaro_seeking(): number;
    _selvaro_reached(): number;
    _selvaro_phase(): number;
    _selvaro_mond_spur(): number;
    _selvaro_schritte(): number;
    _selvaro_counter(intervalMs: number): number;
    _selvaro_all_dots(): number;
    _selvaro_set_phases(on: number): void;
    _selvaro_path_points(): number;
    _selvaro_path_ratios(): number;
    _selvaro_path_year(ratio: number, samplesPerStep: number): number;
    _selvaro_path_near(ratio: number, samples: number): number;
    _selvaro_path_earth(t: number): number;
    _selvaro_path_shape(ratio: number): number;
    _selvaro_marks(): number;
    _selvaro_all_marks(): number;
    _selvaro_new_marks(): number;
    _selvaro_timer_start(nowMs: number, intervalMs: number): void;
    _selvaro_timer_take(nowMs: number, frameMs: number): number;
}

export class Core {
    private constructor(private readonly m: Module) {}

    // wasm: the module's bytes where the page carries them itself (the
    // single file), else the file beside the script is fetched.
    static async load(wasm?: Uint8Array): Promise<Core> {
        const m = (await createSelvaroCore(wasm ? { wasmBinary: wasm } : {})) as Module;
        return new Core(m);
    }

    private ints(pointer: number, count: number): Int32Array {
        return new Int32Array(this.m.HEAPU8.buffer, pointer, count);
    }

    private dotsAt(count: number): Dot[] {
        const a = this.ints(this.m._selvaro_dots(), count * 3);
        const dots: Dot[] = [];
        for (let i = 0; i < count; ++i)
            dots.push({ left: a[3 * i], top: a[3 * i + 1], color: a[3 * i + 2] });
        return dots;
    }

    // Erde, Sonne, Mond, in the order they are drawn.
    bodies(): Body[] {
        const a = this.ints(this.m._selvaro_bodies(), 18);
        const bodies: Body[] = [];
        for (let i = 0; i < 3; ++i) {
            const b = a.subarray(6 * i, 6 * i + 6);
            bodies.push({ left: b[0], top: b[1], width: b[2], height: b[3], color: b[4], visible: b[5] !== 0 });
        }
        return bodies;
    }

    layout(cw: number, ch: number, sb: number, frame: number): void {
        this.m._selvaro_layout(cw, ch, sb, frame);
    }

    reset(cw: number, ch: number, sb: number, frame: number): void {
        this.m._selvaro_reset(cw, ch, sb, frame);
    }

    clearTrails(): void {
        this.m._selvaro_clear_trails();
    }

    // What the steps apply from now on.
    setTrails(erdSpur: boolean, mondSpur: boolean): void {
        this.m._selvaro_set_trails(erdSpur ? 1 : 0, mondSpur ? 1 : 0);
    }

    // The steps with the frame of the last layout and the trails set; the
    // dots they made, in their order.
    steps(n: number): Dot[] {
        return this.dotsAt(this.m._selvaro_steps(n));
    }

    // The steps from now on stop on the first step at or after that phase;
    // -1 forgets it.
    seek(goal: number): void {
        this.m._selvaro_seek(goal);
    }

    seeking(): number {
        return this.m._selvaro_seeking();
    }

    // Whether the last steps stopped on the phase sought, told once.
    reached(): boolean {
        return this.m._selvaro_reached() !== 0;
    }

    phase(): Phase {
        const a = this.ints(this.m._selvaro_phase(), 4);
        return { angle: a[0], sun: a[1], litPercent: a[2], name: a[3] };
    }

    // Whether the Moon's trail has dots since "neu" or "Spuren löschen".
    hasMoonTrail(): boolean {
        return this.m._selvaro_mond_spur() !== 0;
    }

    // The steps since "neu".
    schritte(): number {
        return this.m._selvaro_schritte();
    }

    // The counter's numbers, from the scene's.
    counter(intervalMs: number): Counter {
        const a = new Float64Array(this.m.HEAPU8.buffer, this.m._selvaro_counter(intervalMs), 8);
        return {
            days: a[0], years: a[1], daysOfYear: a[2], cycles: a[3], stepsPerSecond: a[4], decimals: a[5],
            laps: a[6], daysPerLap: a[7],
        };
    }

    // Every distinct dot kept, in the order they are drawn.
    allDots(): Dot[] {
        return this.dotsAt(this.m._selvaro_all_dots());
    }

    // The phase marks from the next step on, or none.
    setPhases(on: boolean): void {
        this.m._selvaro_set_phases(on ? 1 : 0);
    }

    private marksAt(count: number): Mark[] {
        const a = new Float64Array(this.m.HEAPU8.buffer, this.m._selvaro_marks(), count * 3);
        const marks: Mark[] = [];
        for (let i = 0; i < count; ++i)
            marks.push({ phase: a[3 * i], x: a[3 * i + 1], y: a[3 * i + 2] });
        return marks;
    }

    // The marks the last steps made, in their order.
    newMarks(): Mark[] {
        return this.marksAt(this.m._selvaro_new_marks());
    }

    allMarks(): Mark[] {
        return this.marksAt(this.m._selvaro_all_marks());
    }

    // --- the Moon's path at any distance, in the Sun's frame, y up ---------

    private points(count: number): Point[] {
        const a = new Float64Array(this.m.HEAPU8.buffer, this.m._selvaro_path_points(), count * 2);
        const points: Point[] = [];
        for (let i = 0; i < count; ++i)
            points.push({ x: a[2 * i], y: a[2 * i + 1] });
        return points;
    }

    pathRatios(): PathRatios {
        const a = new Float64Array(this.m.HEAPU8.buffer, this.m._selvaro_path_ratios(), 5);
        return { program: a[0], true: a[1], cusp: a[2], convex: a[3], firstNewMoon: a[4] };
    }

    // The year's path, first and last point the same.
    pathYear(ratio: number, samplesPerStep: number): Point[] {
        return this.points(this.m._selvaro_path_year(ratio, samplesPerStep));
    }

    // The Earth's and the Moon's way about the first new moon.
    pathNearFirstNewMoon(ratio: number, samples: number): { earth: Point[]; moon: Point[] } {
        const n = this.m._selvaro_path_near(ratio, samples);
        const all = this.points(2 * n);
        return { earth: all.slice(0, n), moon: all.slice(n) };
    }

    pathEarth(t: number): Point {
        return this.points(this.m._selvaro_path_earth(t))[0];
    }

    // 0 Schleifen, 1 Spitzen, 2 Wellen, 3 nach innen gekrümmt.
    pathShape(ratio: number): number {
        return this.m._selvaro_path_shape(ratio);
    }

    startTimer(nowMs: number, intervalMs: number): void {
        this.m._selvaro_timer_start(nowMs, intervalMs);
    }

    dueTicks(nowMs: number, frameMs: number): number {
        return this.m._selvaro_timer_take(nowMs, frameMs);
    }
}
