// The live page: shows what the program pushes over its WebSocket and counts the running
// time itself from the time base of the last message. Every text from the program is
// put in with textContent, never as markup.
'use strict';

const stateNames = { ready: 'Bereit', running: 'Läuft', stopped: 'Gestoppt' };
let clock = { state: 'ready', ms: 0, digits: 2 };
let clockReceivedAt = 0;
let lastSeq = 0;
let socket = null;
let retryDelay = 500;

function pad2(n) { return n < 10 ? '0' + n : String(n); }

// As the program writes a time: "1.05,43", "59,9", "0,94"; leading zeros and separators
// dropped, but never the units of the seconds.
function timeText(ms, digits) {
  ms = Math.max(0, Math.floor(ms));
  const hours = Math.floor(ms / 3600000) % 100;
  const minutes = Math.floor(ms / 60000) % 60;
  const seconds = Math.floor(ms / 1000) % 60;
  let text = pad2(hours) + ':' + pad2(minutes) + '.' + pad2(seconds);
  if (digits >= 2) text += ',' + pad2(Math.floor((ms % 1000) / 10));
  else if (digits === 1) text += ',' + Math.floor((ms % 1000) / 100);
  let cut = 0;
  while (cut < 7 && '0:.'.includes(text[cut])) cut++;
  return text.slice(cut);
}

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function entrantText(entrant) {
  const number = entrant.number === null ? '' : 'Nr. ' + entrant.number;
  return [number, entrant.name].filter(Boolean).join('  ');
}

function showClock() {
  const running = clock.state === 'running';
  const ms = running ? clock.ms + (performance.now() - clockReceivedAt) : clock.ms;
  const shown = document.getElementById('clock');
  shown.textContent = timeText(ms, clock.digits);
  shown.classList.toggle('stopped', clock.state === 'stopped');
}

function showFinishers(finishers) {
  const list = document.getElementById('finishers');
  list.replaceChildren(...finishers.map((finisher) => {
    const item = element('li');
    item.append(element('span', 'rank', finisher.rank > 0 ? finisher.rank + '.' : ''),
                element('span', 'num', finisher.number === null ? '' : String(finisher.number)),
                element('span', 'name', finisher.name),
                element('span', 'time', finisher.time));
    return item;
  }));
  document.getElementById('no-finishers').hidden = finishers.length > 0;
}

// A race with two runs shows each run before the total; a race shows why an entry is
// not ranked. Without a race the results have neither.
function resultsTable(results, raceRuns) {
  const runColumns = raceRuns > 1 ? raceRuns : 0;
  const table = element('table');
  const head = element('tr');
  head.append(element('th', 'right', 'Rang'), element('th', 'right', 'Nr.'),
              element('th', '', 'Name'));
  for (let run = 1; run <= runColumns; run++) head.append(element('th', 'right', run + '. DG'));
  head.append(element('th', 'right', runColumns > 0 ? 'Gesamt' : 'Zeit'),
              element('th', 'right', 'Rückstand'));
  if (raceRuns > 0) head.append(element('th', '', 'Status'));
  table.append(element('thead'));
  table.tHead.append(head);
  const body = element('tbody');
  for (const result of results) {
    const row = element('tr');
    row.append(element('td', 'rank', result.rank > 0 ? result.rank + '.' : ''),
               element('td', 'num', result.number === null ? '' : String(result.number)),
               element('td', 'name', result.name));
    const runs = Array.isArray(result.runs) ? result.runs : [];
    for (let run = 0; run < runColumns; run++) {
      row.append(element('td', 'time', typeof runs[run] === 'string' ? runs[run] : ''));
    }
    row.append(element('td', 'time', result.time), element('td', 'behind', result.behind));
    if (raceRuns > 0) row.append(element('td', 'status', result.status || ''));
    body.append(row);
  }
  table.append(body);
  return table;
}

function showResults(snapshot) {
  const raceRuns = Number.isInteger(snapshot.raceRuns) ? snapshot.raceRuns : 0;
  const parts = [];
  for (const category of snapshot.categories) {
    if (category.name) parts.push(element('h3', '', category.name));
    parts.push(category.results.length > 0 ? resultsTable(category.results, raceRuns)
                                           : element('p', 'empty', 'Noch keine Ergebnisse.'));
  }
  const forerunners = Array.isArray(snapshot.forerunners) ? snapshot.forerunners : [];
  if (forerunners.length > 0) {
    parts.push(element('h3', '', 'Vorläufer'), resultsTable(forerunners, raceRuns));
  }
  document.getElementById('results').replaceChildren(...parts);
}

function showSnapshot(snapshot) {
  clock = snapshot.clock;
  clockReceivedAt = performance.now();
  lastSeq = snapshot.seq;
  document.getElementById('clock-state').textContent = stateNames[clock.state] || '';
  const onCourse = snapshot.onCourse;
  const label = clock.state === 'stopped' ? 'Im Ziel: ' : 'Auf der Strecke: ';
  document.getElementById('on-course').textContent = onCourse ? label + entrantText(onCourse) : '';
  showFinishers(snapshot.lastFinishers);
  showResults(snapshot);
  showClock();
}

function setConnection(online) {
  const shown = document.getElementById('connection');
  shown.textContent = online ? 'live' : 'getrennt – verbinde neu …';
  shown.className = online ? 'online' : 'offline';
}

function connect() {
  const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
  socket = new WebSocket(scheme + location.host + '/live' + (lastSeq > 0 ? '?since=' + lastSeq : ''));
  socket.onopen = () => { retryDelay = 500; setConnection(true); };
  socket.onmessage = (event) => {
    const message = JSON.parse(event.data);
    if (message.type === 'snapshot') {
      showSnapshot(message);
    } else if (message.type === 'line') {
      // A gap means something was missed: a new connection starts from a snapshot.
      if (message.seq !== lastSeq + 1 && lastSeq !== 0) socket.close();
      else lastSeq = message.seq;
    }
  };
  socket.onclose = () => {
    setConnection(false);
    setTimeout(connect, retryDelay);
    retryDelay = Math.min(retryDelay * 2, 5000);
  };
}

setInterval(() => { if (clock.state === 'running') showClock(); }, 47);
// The state as it stands at once, also where WebSockets are held back; the socket then
// brings every change.
fetch('/live.json', { cache: 'no-store' })
  .then((response) => response.json())
  .then((snapshot) => { if (lastSeq === 0) showSnapshot(snapshot); })
  .catch(() => {});
connect();
