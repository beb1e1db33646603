// The report's web page in a real browser: headless Chromium lays out the page
// of each model, and what it drew is held against the JSON record of the same
// model: the ranking bars' count and lengths, the top choices' stacked points,
// the sensitivity bands and marks, the advice text, names shown as text. The
// page must load nothing and run no script, and fit A4 and Letter in print.
// A screenshot and the two PDFs of each page are kept in the output directory.
//
//   node report_pages_test.mjs --pnreport PATH --pnmodel PATH --models DIR
//        --fixtures DIR --out DIR
//
// Chromium is driven through its DevTools protocol over a pipe
// (--remote-debugging-pipe): no port, no network, nothing from npm.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const kTimeoutMs = 30000;
const kScreenWidth = 1000;
// The widths a printed page leaves inside 15 mm margins, in CSS pixels.
const kMm = 96 / 25.4;
const kPapers = [
  { name: 'A4', width: 210, height: 297 },
  { name: 'Letter', width: 215.9, height: 279.4 },
];
const kMarginMm = 15;
// Bars are measured in points of the 0 to 100 scale; a pixel is about 0.25.
const kTolerance = 0.15;
// Every element the page is made of.
const kElements = [
  'header', 'h1', 'h2', 'p', 'time', 'section', 'strong', 'span', 'pre', 'table', 'thead',
  'tbody', 'tr', 'th', 'td', 'svg', 'defs', 'pattern', 'rect', 'line', 'path', 'circle', 'text',
  'title',
];
// The report's options: a spread, so that the rank acceptability varies.
const kReportOptions = ['--spread', '10'];
// SOURCE_DATE_EPOCH of the pages: 2026-01-01.
const kEpoch = '1767225600';

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; ++i) {
    if (!argv[i].startsWith('--')) throw new Error(`unknown argument ${argv[i]}`);
    options[argv[i].slice(2)] = argv[++i];
  }
  for (const needed of ['pnreport', 'pnmodel', 'models', 'fixtures', 'out']) {
    if (!options[needed]) throw new Error(`--${needed} is missing`);
  }
  return options;
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

function run(program, args, env = {}) {
  const result = spawnSync(program, args, {
    encoding: 'utf8', maxBuffer: 1 << 28, env: { ...process.env, ...env },
  });
  if (result.error) throw new Error(`${program}: ${result.error.message}`);
  if (result.status !== 0) {
    throw new Error(`${program} ${args.join(' ')} exited ${result.status}: ${result.stderr}`);
  }
  return result.stdout;
}

// --- The browser --------------------------------------------------------------

class Browser {
  static async start(executable, logFile) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pn-chromium-'));
    const args = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      // A container's small /dev/shm must not crash the renderer.
      '--disable-dev-shm-usage',
      `--user-data-dir=${profile}`, '--remote-debugging-pipe',
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const log = fs.openSync(logFile, 'w');
    const child = spawn(executable, [...args, 'about:blank'],
                        { stdio: ['ignore', log, log, 'pipe', 'pipe'] });
    const browser = new Browser(child, profile, logFile);
    try {
      await browser.send('Browser.getVersion');
    } catch (error) {
      browser.stop();
      throw new Error(`chromium (${executable}) did not start: ${error.message}\n` +
                      `its output (${logFile}):\n${browser.logTail()}`);
    }
    return browser;
  }

  constructor(child, profile, logFile) {
    this.child = child;
    this.profile = profile;
    this.logFile = logFile;
    this.nextId = 0;
    this.pending = new Map();
    this.listeners = [];
    this.exited = null;
    let buffer = '';
    child.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      for (let end; (end = buffer.indexOf('\0')) >= 0;) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (message.id !== undefined && this.pending.has(message.id)) {
          const { resolve, reject, method } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(`${method}: ${message.error.message}`));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
    child.stdio[3].on('error', () => {});
    child.on('exit', (code, signal) => {
      this.exited = `exited (${signal || code})`;
      for (const { reject } of this.pending.values()) reject(new Error(`chromium ${this.exited}`));
      this.pending.clear();
    });
    child.on('error', (error) => {
      this.exited = error.message;
      for (const { reject } of this.pending.values()) reject(error);
      this.pending.clear();
    });
  }

  logTail() {
    try {
      return fs.readFileSync(this.logFile, 'utf8').split('\n').slice(-20).join('\n');
    } catch {
      return '(no output)';
    }
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error(`chromium ${this.exited}`));
    const id = ++this.nextId;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer in ${kTimeoutMs / 1000} s`));
      }, kTimeoutMs);
      this.pending.set(id, {
        method,
        resolve: (value) => { clearTimeout(timer); resolve(value); },
        reject: (error) => { clearTimeout(timer); reject(error); },
      });
      this.child.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    });
  }

  // The next event of a session that `accept` takes.
  waitFor(sessionId, accept, what) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.listeners = this.listeners.filter((l) => l !== listener);
        reject(new Error(`${what}: not within ${kTimeoutMs / 1000} s`));
      }, kTimeoutMs);
      const listener = (message) => {
        if (message.sessionId === sessionId && accept(message)) {
          clearTimeout(timer);
          this.listeners = this.listeners.filter((l) => l !== listener);
          resolve(message);
        }
      };
      this.listeners.push(listener);
    });
  }

  async stop() {
    if (!this.exited) {
      const exited = new Promise((resolve) => this.child.once('exit', resolve));
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// A page of its own for one file, with every request it makes recorded.
async function openPage(browser, file) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const requests = [];
  const record = (message) => {
    if (message.sessionId === sessionId && message.method === 'Network.requestWillBeSent') {
      requests.push(message.params.request.url);
    }
  };
  browser.listeners.push(record);
  await browser.send('Page.enable', {}, sessionId);
  await browser.send('Network.enable', {}, sessionId);
  await setWidth(browser, sessionId, kScreenWidth);
  const loaded = browser.waitFor(sessionId, (m) => m.method === 'Page.loadEventFired',
                                 `loading ${file}`);
  const url = 'file://' + path.resolve(file);
  const navigation = await browser.send('Page.navigate', { url }, sessionId);
  if (navigation.errorText) throw new Error(`${file}: ${navigation.errorText}`);
  await loaded;
  return {
    sessionId,
    url,
    requests,
    evaluate: async (fn, ...args) => {
      const result = await browser.send('Runtime.evaluate', {
        expression: `(${fn})(...${JSON.stringify(args)})`, returnByValue: true,
      }, sessionId);
      if (result.exceptionDetails) {
        throw new Error(`in the page: ${result.exceptionDetails.exception?.description ||
                                        result.exceptionDetails.text}`);
      }
      return result.result.value;
    },
    close: async () => {
      browser.listeners = browser.listeners.filter((l) => l !== record);
      await browser.send('Target.closeTarget', { targetId });
    },
  };
}

function setWidth(browser, sessionId, width) {
  return browser.send('Emulation.setDeviceMetricsOverride',
                      { width: Math.round(width), height: 800, deviceScaleFactor: 1,
                        mobile: false }, sessionId);
}

// --- What the browser drew (runs in the page) --------------------------------

function measurePage() {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { x: r.left, w: r.width };
  };
  // A length along a bar's track, on the track's scale of 0 to 100.
  const along = (element, track) => {
    const b = box(element), t = box(track);
    return { from: (b.x - t.x) / t.w * 100, to: (b.x + b.w - t.x) / t.w * 100 };
  };
  const fill = (element) => getComputedStyle(element).fill;
  const text = (element) => (element ? element.textContent : null);

  const ranking = [...document.querySelectorAll('table.ranking tbody tr')].map((row) => {
    const track = row.querySelector('.track');
    const low = row.querySelector('rect.low'), high = row.querySelector('rect.high');
    const lowFill = fill(low), highFill = fill(high);
    return {
      name: row.querySelector('td.name').firstChild.textContent,
      why: text(row.querySelector('.why')),
      eliminated: row.classList.contains('eliminated'),
      low: along(low, track),
      high: along(high, track),
      lowFill,
      highFill,
    };
  });
  const stacked = [...document.querySelectorAll('table.stacked tbody tr')].map((row) => {
    const track = row.querySelector('.track');
    return {
      name: text(row.querySelector('td.name')),
      segments: [...row.querySelectorAll('rect.seg')].map((segment) => ({
        factor: Number(segment.dataset.factor),
        fill: segment.getAttribute('fill'),
        ...along(segment, track),
      })),
    };
  });
  const tornado = [...document.querySelectorAll('table.tornado tbody tr')].map((row) => {
    const track = row.querySelector('.track');
    const mark = row.querySelector('circle.mark-dot');
    const others = [...row.querySelectorAll('rect.other')];
    return {
      code: row.dataset.code,
      name: text(row.querySelector('td.name')),
      change: text(row.querySelector('td.change')),
      band: along(row.querySelector('rect.band'), track),
      others: others.map((other) => ({ fill: fill(other), ...along(other, track) })),
      bandFill: fill(row.querySelector('rect.band')),
      mark: mark ? (box(mark).x + box(mark).w / 2 - box(track).x) / box(track).w * 100 : null,
    };
  });
  const acceptability = [...document.querySelectorAll('table.acceptability tbody tr')].map(
      (row) => {
        const track = row.querySelector('.track');
        const part = (kind) => along(row.querySelector('rect.' + kind), track);
        return {
          name: text(row.querySelector('td.name')),
          parts: ['first', 'second', 'third', 'lower', 'out'].map(part),
          fills: ['first', 'second', 'third', 'lower', 'out'].map(
              (kind) => fill(row.querySelector('rect.' + kind))),
        };
      });
  return {
    robustness: {
      draws: text(document.querySelector('#robustness .draws')),
      seed: text(document.querySelector('#robustness .seed')),
      spread: text(document.querySelector('#robustness .spread')),
      pairwise: text(document.querySelector('#robustness .pairwise')),
      rows: acceptability,
    },
    title: text(document.querySelector('h1')),
    goal: text(document.querySelector('.goal')),
    date: text(document.querySelector('time')),
    leader: text(document.querySelector('.leader')),
    advice: text(document.querySelector('pre.advice')),
    factorRows: [...document.querySelectorAll('table.factors tbody tr')].map(
        (row) => [...row.cells].map((cell) => cell.textContent)),
    dataRows: [...document.querySelectorAll('table.data')].map(
        (table) => [...table.rows].map((row) => [...row.cells].map((cell) => cell.textContent))),
    ranking,
    stacked,
    tornado,
    scripts: document.scripts.length,
    handlers: [...document.querySelectorAll('*')].filter(
        (e) => [...e.attributes].some((a) => a.name.startsWith('on'))).length,
    elements: [...new Set([...document.body.querySelectorAll('*')].map((e) => e.localName))],
  };
}

// The widest thing on the page against the width it has.
function measureOverflow() {
  const width = document.documentElement.clientWidth;
  let widest = { right: 0, what: '' };
  for (const element of document.body.querySelectorAll('*')) {
    if (element.closest('svg.defs')) continue;
    const right = element.getBoundingClientRect().right;
    if (right > widest.right) widest = { right, what: element.localName + '.' + element.className };
  }
  return { width, scrollWidth: document.documentElement.scrollWidth, widest };
}

// --- The checks -----------------------------------------------------------------

class Checks {
  constructor(model) {
    this.model = model;
    this.failures = [];
    this.count = 0;
  }
  that(condition, message) {
    ++this.count;
    if (!condition) this.failures.push(`${this.model}: ${message}`);
  }
  equal(actual, expected, what) {
    this.that(JSON.stringify(actual) === JSON.stringify(expected),
              `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
  near(actual, expected, what) {
    this.that(typeof actual === 'number' && Math.abs(actual - expected) <= kTolerance,
              `${what}: ${actual}, expected ${expected}`);
  }
}

// Relative luminance of a computed rgb() colour.
function luminanceOf(colour) {
  const [r, g, b] = colour.match(/[\d.]+/g).map(Number).map((v) => {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

const trimCode = (code) => code.trim();
const oneDecimal = (value) => (Math.round(value * 10) / 10).toFixed(1);
// A score on the scale of a bar, as the evaluation screen clips it.
const onScale = (score) => (score > 0 ? Math.min(score, 100) : 0);

// The points each factor gives a choice in the JSON record, by factor code.
function breakdownOf(entry) {
  const points = new Map();
  if (Array.isArray(entry.breakdown)) {
    for (const item of entry.breakdown) points.set(trimCode(item.factor), item.high);
  } else {
    for (const [code, item] of Object.entries(entry.breakdown)) points.set(trimCode(code), item.high);
  }
  return points;
}

function checkPage(record, drawn, check) {
  const title = record.title === '' ? 'Decision record' : record.title;
  check.equal(drawn.title, title, 'the title');
  check.equal(drawn.goal, record.goal.length ? record.goal.join('\n') : null, 'the goal text');
  check.equal(drawn.date, '2026-01-01', 'the date');
  check.equal(drawn.advice, record.advice.join('\n'), 'the advice');
  check.equal(drawn.scripts, 0, 'scripts on the page');
  check.equal(drawn.handlers, 0, 'event handler attributes');

  // The ranking: a bar per entry in ranking order, solid to the low score and
  // light to the high score; eliminated ones hatched, with their factors.
  check.equal(drawn.ranking.length, record.ranking.length, 'ranking bars');
  record.ranking.forEach((entry, i) => {
    const bar = drawn.ranking[i];
    if (!bar) return;
    const what = `ranking bar ${i + 1} (${entry.choice})`;
    check.equal(bar.name, entry.choice, `${what}: name`);
    const high = onScale(entry.high), low = Math.min(onScale(entry.low), high);
    check.near(bar.low.from, 0, `${what}: solid part starts`);
    check.near(bar.low.to, low, `${what}: solid part ends at the low score`);
    check.near(bar.high.from, low, `${what}: light part starts`);
    check.near(bar.high.to, high, `${what}: light part ends at the high score`);
    check.equal(bar.eliminated, entry.eliminated, `${what}: eliminated`);
    if (entry.eliminated) {
      check.equal(bar.why, 'eliminated by ' + entry.eliminatedBy.join(', '), `${what}: why`);
      check.that(bar.lowFill.startsWith('url(') && bar.highFill.startsWith('url(') &&
                 bar.lowFill !== bar.highFill, `${what}: hatched fills ${bar.lowFill}`);
    } else {
      // Solid and light differ in lightness, not in hue alone.
      check.that(luminanceOf(bar.highFill) - luminanceOf(bar.lowFill) >= 0.3,
                 `${what}: fills ${bar.lowFill} and ${bar.highFill}`);
    }
  });

  // The top three: one segment per factor that gives points, its length the
  // points, the positive ones adding up to the high score.
  const top = record.ranking.slice(0, 3);
  check.equal(drawn.stacked.length, top.length, 'stacked bars');
  const codes = record.factors.map((f) => trimCode(f.code));
  let from = 0, to = 100;
  const points = top.map(breakdownOf);
  for (const given of points) {
    let positive = 0, negative = 0;
    for (const value of given.values()) (value > 0 ? (positive += value) : (negative += value));
    to = Math.max(to, positive);
    from = Math.min(from, negative);
  }
  const scale = (value) => (value / (to - from)) * 100;
  top.forEach((entry, i) => {
    const bar = drawn.stacked[i];
    if (!bar) return;
    const what = `stacked bar ${i + 1} (${entry.choice})`;
    check.equal(bar.name, entry.choice, `${what}: name`);
    const expected = codes.map((code, f) => ({ f, value: points[i].get(code) }))
                         .filter((p) => p.value !== undefined && p.value !== 0);
    check.equal(bar.segments.map((s) => s.factor), expected.map((p) => p.f), `${what}: segments`);
    let right = scale(-from);
    let left = scale(-from);
    for (const { f, value } of expected) {
      const segment = bar.segments.find((s) => s.factor === f);
      if (!segment) continue;
      const length = scale(Math.abs(value));
      check.near(segment.to - segment.from, length, `${what}: ${codes[f]}'s points ${value}`);
      if (value > 0) {
        check.near(segment.from, right, `${what}: ${codes[f]} follows the one before`);
        right += length;
      } else {
        left -= length;
        check.near(segment.from, left, `${what}: ${codes[f]} follows the one before`);
      }
    }
    const drawnTotal = bar.segments.reduce(
        (sum, s) => sum + (points[i].get(codes[s.factor]) < 0 ? -1 : 1) * (s.to - s.from), 0);
    check.near(drawnTotal, scale(entry.high), `${what}: the segments add up to the high score`);
  });
  const fills = new Set(drawn.stacked.flatMap((bar) => bar.segments)
                            .filter((s) => s.factor < 8).map((s) => `${s.factor} ${s.fill}`));
  const byFill = new Map();
  for (const item of fills) byFill.set(item.split(' ')[1], (byFill.get(item.split(' ')[1]) || 0) + 1);
  check.that([...byFill.values()].every((n) => n === 1), 'each factor its own pattern');

  checkAcceptability(record.robustness, drawn.robustness, check);

  check.equal(drawn.factorRows.map((row) => row.slice(0, 2)),
              record.factors.map((f) => [trimCode(f.code), f.name]), 'the factor table');
  const dataNames = drawn.dataRows[0]?.slice(1).map((row) => row[0]) ?? [];
  check.equal(dataNames, record.choices.map((c) => c.name), 'the data table');

  // Weight sensitivity: a band per factor between the nearest importances at
  // which another choice leads, the importance marked inside it.
  if (record.leader === null || record.factors.length === 0) {
    check.equal(drawn.tornado.length, 0, 'sensitivity bands without a leader or factors');
    return;
  }
  check.equal(drawn.tornado.length, record.weightSensitivity.length, 'sensitivity bands');
  const widths = drawn.tornado.map((row) => row.band.to - row.band.from);
  check.that(widths.every((w, i) => i === 0 || widths[i - 1] <= w + kTolerance),
             `bands narrowest first: ${widths.map(oneDecimal)}`);
  for (const item of record.weightSensitivity) {
    const code = trimCode(item.factor);
    const factor = record.factors.find((f) => trimCode(f.code) === code);
    const row = drawn.tornado.find((r) => r.code === code);
    const what = `sensitivity of ${factor.name}`;
    check.that(row !== undefined, `${what}: no band`);
    if (!row) continue;
    check.equal(row.name, factor.name, `${what}: name`);
    const lower = item.loweredTo ?? 0, upper = item.raisedTo ?? 100;
    check.near(row.band.from, lower, `${what}: band starts where a change below is`);
    check.near(row.band.to, upper, `${what}: band ends where a change above is`);
    check.near(row.others[0].to - row.others[0].from, lower, `${what}: hatched below`);
    check.near(row.others[1].from, upper, `${what}: hatched above`);
    check.that(row.others.every((o) => o.fill.startsWith('url(')), `${what}: hatched`);
    check.near(row.mark, Math.min(Math.max(factor.importance, 0), 100), `${what}: mark`);
    const leads = [];
    if (item.raisedTo != null) leads.push(`raised to ${item.raisedTo}, ${item.leaderRaised} leads`);
    if (item.loweredTo != null) leads.push(`lowered to ${item.loweredTo}, ${item.leaderLowered} leads`);
    check.equal(row.change,
                leads.length ? leads.join('; ') : 'no importance from 0 to 100 changes the leader',
                `${what}: text`);
  }

}

// Rank acceptability: the draws, seed and spread named, and for each choice its
// shares of first, second, third and lower places and of eliminations, laid
// end to end.
function checkAcceptability(robustness, drawn, check) {
  if (robustness.choices.length === 0) {
    check.equal([drawn.draws, drawn.rows.length], [null, 0], 'rank acceptability of no choice');
    return;
  }
  check.equal(drawn.draws, `${robustness.draws} draws`, 'the draws named');
  check.equal(drawn.seed, String(robustness.seed), 'the seed named');
  check.equal(drawn.spread, String(robustness.spread), 'the spread named');
  check.equal(drawn.rows.length, robustness.choices.length, 'rank acceptability bars');
  // First to third grow lighter, so that grey keeps their order; lower and
  // eliminated are patterns.
  const fills = drawn.rows[0]?.fills ?? [];
  const lightness = fills.slice(0, 3).map((f) => (f.startsWith('rgb') ? luminanceOf(f) : NaN));
  check.that(lightness[1] - lightness[0] >= 0.1 && lightness[2] - lightness[1] >= 0.1,
             `rank fills grow lighter: ${lightness}`);
  check.that(fills.slice(3).every((f) => f.startsWith('url(')), `lower and eliminated hatched: ${fills}`);
  robustness.choices.forEach((choice, i) => {
    const bar = drawn.rows[i];
    if (!bar) return;
    const what = `rank acceptability of ${choice.choice}`;
    check.equal(bar.name, choice.choice, `${what}: name`);
    const places = [0, 1, 2].map((place) => choice.rankShares[place] ?? 0);
    const lower = Math.max(0, 1 - places.reduce((a, b) => a + b, 0) - choice.eliminatedShare);
    let at = 0;
    [...places, lower, choice.eliminatedShare].forEach((share, part) => {
      const kind = ['first', 'second', 'third', 'lower', 'eliminated'][part];
      check.near(bar.parts[part].from, at, `${what}: ${kind} starts`);
      check.near(bar.parts[part].to - bar.parts[part].from, share * 100, `${what}: ${kind} share`);
      at += share * 100;
    });
  });
  const pairwise = robustness.pairwise;
  if (pairwise === null) {
    check.equal(drawn.pairwise, null, 'no leader and runner-up to compare');
  } else {
    check.that(drawn.pairwise?.includes(`runner-up ${pairwise.runnerUp} ranks above the leader ` +
                                        `${pairwise.leader}`),
               `leader and runner-up named: ${drawn.pairwise}`);
  }
}

// --- The run -----------------------------------------------------------------------

async function main() {
  const options = parseArguments(process.argv.slice(2));
  fs.mkdirSync(options.out, { recursive: true });
  const samples = fs.readdirSync(options.models).filter((f) => f.endsWith('.PNM')).sort();
  if (samples.length === 0) throw new Error(`no sample models in ${options.models}`);
  const models = samples.map((f) => path.join(options.models, f));
  // The fixtures' texts, compiled beside the pages.
  for (const text of fs.readdirSync(options.fixtures).filter((f) => f.endsWith('.txt')).sort()) {
    const model = path.join(options.out, path.basename(text, '.txt').toUpperCase() + '.PNM');
    run(options.pnmodel, ['compile', path.join(options.fixtures, text), '-o', model]);
    models.push(model);
  }

  const chromium = findOnPath(['chromium', 'chromium-browser']);
  if (!chromium) {
    throw new Error('chromium was not found on PATH (scripts/install-deps.sh installs ' +
                    "Debian's chromium package)");
  }
  const browser = await Browser.start(chromium, path.join(options.out, 'chromium.log'));
  const failures = [];
  let count = 0;
  try {
    for (const model of models) {
      const name = path.basename(model, path.extname(model));
      const check = new Checks(name);
      const env = { SOURCE_DATE_EPOCH: kEpoch };
      const record = JSON.parse(run(options.pnreport, ['--format', 'json', ...kReportOptions, model], env));
      const file = path.join(options.out, `${name}.html`);
      fs.writeFileSync(file, run(options.pnreport, ['--format', 'html', ...kReportOptions, model], env));

      const page = await openPage(browser, file);
      const drawn = await page.evaluate(measurePage);
      checkPage(record, drawn, check);
      // Names never become elements: the page holds only the writer's own.
      const foreign = drawn.elements.filter((e) => !kElements.includes(e));
      check.equal(foreign, [], 'elements the writer does not make');
      check.equal(page.requests, [page.url], 'requests made by the page');
      if (name === 'MARKUP') {
        check.that(drawn.ranking.some((bar) => bar.name.includes('</SVG><TEXT>')),
                   'a name closing the SVG shows as text');
      }

      // Print: nothing wider than the paper leaves, and the PDF of each paper.
      await browser.send('Emulation.setEmulatedMedia', { media: 'print' }, page.sessionId);
      for (const paper of kPapers) {
        await setWidth(browser, page.sessionId, (paper.width - 2 * kMarginMm) * kMm);
        const fit = await page.evaluate(measureOverflow);
        check.that(fit.scrollWidth <= fit.width && fit.widest.right <= fit.width + 0.5,
                   `printed on ${paper.name}, ${fit.widest.what} reaches ${fit.widest.right} ` +
                   `of ${fit.width} px`);
        const pdf = await browser.send('Page.printToPDF', {
          paperWidth: paper.width / 25.4, paperHeight: paper.height / 25.4,
          marginTop: kMarginMm / 25.4, marginBottom: kMarginMm / 25.4,
          marginLeft: kMarginMm / 25.4, marginRight: kMarginMm / 25.4,
        }, page.sessionId);
        fs.writeFileSync(path.join(options.out, `${name}-${paper.name}.pdf`),
                         Buffer.from(pdf.data, 'base64'));
      }
      await browser.send('Emulation.setEmulatedMedia', { media: 'screen' }, page.sessionId);

      // The screenshot of the whole page.
      await setWidth(browser, page.sessionId, kScreenWidth);
      const height = await page.evaluate(() => document.documentElement.scrollHeight);
      const shot = await browser.send('Page.captureScreenshot', {
        format: 'png', captureBeyondViewport: true,
        clip: { x: 0, y: 0, width: kScreenWidth, height, scale: 1 },
      }, page.sessionId);
      fs.writeFileSync(path.join(options.out, `${name}.png`), Buffer.from(shot.data, 'base64'));
      await page.close();

      console.log(`${name}: ${check.count - check.failures.length} of ${check.count} checks held`);
      failures.push(...check.failures);
      count += check.count;
    }
  } finally {
    await browser.stop();
  }
  for (const failure of failures) console.log(`FAILED ${failure}`);
  console.log(`${count - failures.length} passed, ${failures.length} failed`);
  console.log(`pages, screenshots and PDFs in ${path.resolve(options.out)}`);
  return failures.length === 0 ? 0 : 1;
}

main().then((status) => process.exit(status), (error) => {
  console.error(`report pages: ${error.message}`);
  process.exit(1);
});
