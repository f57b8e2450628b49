// The renderer's main thread over `ms` of real time, from Chrome's own
// counters (a CDP session of the page): the share of the time it was busy and
// the share spent in script, in %.
export async function mainThreadShare(cdp, ms) {
  await cdp.send('Performance.enable');
  const metrics = async () =>
    Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metrics();
  await new Promise((r) => setTimeout(r, ms));
  const b = await metrics();
  const span = b.Timestamp - a.Timestamp;
  return {busy: 100 * (b.TaskDuration - a.TaskDuration) / span,
          script: 100 * (b.ScriptDuration - a.ScriptDuration) / span};
}
