// SPDX-License-Identifier: GPL-3.0-or-later
// The page's benchmarks in headless Chromium, each a ratio measured side by
// side in one run and printed as a goal line:
//   at 1 ms in frame "Sonne" with both trails: frames painted against the
//   display's, steps a second against 1000, and the CPU of the browser's
//   processes against a bare page in the same browser that repaints one
//   30x30 square a frame;
//   the time from the start to the first painted frame, over loopback;
//   everything the page loads, gzipped;
//   steps a second of the core in the page.
// Usage: node page.bench.mjs DIST [SECONDS]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from '../tests/browsers.mjs';

const dist = path.resolve(process.argv[2] || 'dist/web');
const seconds = Number(process.argv[3] || 5);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png' };

const bare = `<!doctype html><meta charset="utf-8"><title>bare</title><body style="margin:0;background:#fffbf0">
<canvas id="c" width="792" height="554"></canvas><script>
const ctx = document.getElementById('c').getContext('2d', { alpha: false });
let n = 0, frames = 0;
function frame() { ++frames; ctx.fillStyle = n++ % 2 ? '#0000ff' : '#ff8000'; ctx.fillRect(100, 100, 30, 30); requestAnimationFrame(frame); }
requestAnimationFrame(frame);
window.framesPainted = () => frames;
</script>`;

const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://x');
    if (url.pathname === '/bare.html') {
        response.writeHead(200, { 'Content-Type': types['.html'] }).end(bare);
        return;
    }
    const name = path.join(dist, url.pathname);
    if (!name.startsWith(dist) || !fs.existsSync(name)) {
        response.writeHead(404).end();
        return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' }).end(fs.readFileSync(name));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// The CPU time of this process's descendants (the browser and its helpers),
// in seconds, from /proc.
const tick = 100;
function descendantsCpu() {
    const parent = new Map();
    const cpu = new Map();
    for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
        try {
            const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            parent.set(pid, fields[1]);
            cpu.set(pid, (Number(fields[11]) + Number(fields[12])) / tick);
        } catch {
            // gone meanwhile
        }
    }
    const mine = new Set([String(process.pid)]);
    let grew = true;
    while (grew) {
        grew = false;
        for (const [pid, ppid] of parent)
            if (!mine.has(pid) && mine.has(ppid)) {
                mine.add(pid);
                grew = true;
            }
    }
    mine.delete(String(process.pid));
    let total = 0;
    for (const pid of mine)
        total += cpu.get(pid) || 0;
    return total;
}

const b = await chromium();
const results = [];
const goal = (text, value, ok, detail) => {
    results.push(ok);
    console.log(`goal: ${text}: ${value} ${ok ? 'met' : 'MISSED'}${detail ? ` (${detail})` : ''}`);
};

async function measureBare() {
    await b.open(`${base}/bare.html`, { ready: () => typeof window.framesPainted === 'function' });
    await new Promise((r) => setTimeout(r, 500));
    const f0 = await b.js(() => window.framesPainted());
    const c0 = descendantsCpu(), t0 = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const f1 = await b.js(() => window.framesPainted());
    const c1 = descendantsCpu(), t1 = Date.now();
    return { fps: (f1 - f0) / ((t1 - t0) / 1000), cpu: (c1 - c0) / ((t1 - t0) / 1000) };
}

async function measurePage() {
    await b.open(`${base}/index.html`);
    await b.click('#RGBezugssystem1');
    await b.click('#CBMondspur');
    await b.click('#CBErdspur');
    await b.js(() => document.getElementById('ScrollBarGeschw').focus());
    await b.keys('End');
    await b.click('#ButtonAnimStart');
    await new Promise((r) => setTimeout(r, 500));
    const read = () => b.js(() => [window.selvaro.stepsMade(), window.selvaro.framesPainted(), window.selvaro.displayFrames()]);
    const [s0, p0, d0] = await read();
    const c0 = descendantsCpu(), t0 = Date.now();
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const [s1, p1, d1] = await read();
    const c1 = descendantsCpu(), t1 = Date.now();
    const span = (t1 - t0) / 1000;
    return { steps: (s1 - s0) / span, painted: (p1 - p0) / Math.max(1, d1 - d0), cpu: (c1 - c0) / span };
}

// Alternating runs, so that a busy moment hurts both sides alike.
const pages = [], bares = [];
for (let round = 0; round < 2; ++round) {
    bares.push(await measureBare());
    pages.push(await measurePage());
}
const mean = (a, f) => a.reduce((s, x) => s + f(x), 0) / a.length;
const painted = Math.min(...pages.map((p) => p.painted));
const steps = mean(pages, (p) => p.steps);
const cpuRatio = mean(pages, (p) => p.cpu) / mean(bares, (x) => x.cpu);
goal('frames painted at 1 ms >= 0.98 of the display\'s', painted.toFixed(3), painted >= 0.98);
goal('steps a second at 1 ms >= 0.95 of 1000', (steps / 1000).toFixed(3), steps >= 950, `${steps.toFixed(0)} steps/s`);
goal('CPU at 1 ms <= 1.2x a bare page repainting 30x30 a frame', cpuRatio.toFixed(2), cpuRatio <= 1.2,
    `page ${mean(pages, (p) => p.cpu).toFixed(3)} s/s, bare ${mean(bares, (x) => x.cpu).toFixed(3)} s/s, bare ${mean(bares, (x) => x.fps).toFixed(1)} frames/s`);

// The first painted frame: the page marks itself ready after its first paint.
const firsts = [];
for (let i = 0; i < 3; ++i) {
    await b.open(`${base}/index.html`);
    firsts.push(await b.js(() => window.selvaro.firstPaint()));
}
const first = Math.min(...firsts) / 1000;
goal('start to the first painted frame <= 0.5 s', `${first.toFixed(3)} s`, first <= 0.5, firsts.map((f) => (f / 1000).toFixed(3)).join(', '));

const loaded = ['index.html', 'selvaro.js', 'selvaro.css', 'selvaro_core.wasm', 'selvaro.png'];
const gzipped = loaded.reduce((s, f) => s + zlib.gzipSync(fs.readFileSync(path.join(dist, f)), { level: 9 }).length, 0);
goal('everything the page loads <= 150 KB gzipped', `${(gzipped / 1024).toFixed(1)} KB`, gzipped <= 150 * 1024);

await b.open(`${base}/index.html?clock=manual`);
const perSecond = await b.js(() => window.selvaro.coreStepsPerSecond(200000));
goal('a step in the page\'s core >= 20,000 steps a second', `${Math.round(perSecond)} steps/s`, perSecond >= 20000);

await b.close();
server.close();
process.exitCode = results.every(Boolean) ? 0 : 1;
