-- Loan applications: the registration lines under the amortisation tables of the demo
-- institution, and a group application still being captured (status 1), with three members
-- of the third group and their pledged articles.
INSERT INTO registroprestamo (rfc, orden, individual, grupal) VALUES
  ('CPZ0503158K2', 1, 'NUMERO DE REGISTRO CONDUSEF: 2756-439-008542/03-01234-0516',
                      'NUMERO DE REGISTRO CONDUSEF: 2756-439-008543/03-01235-0516')
ON CONFLICT (rfc) DO NOTHING;

DO $$
DECLARE
  v_grupo integer := (SELECT id FROM grupo ORDER BY id OFFSET 2 LIMIT 1);
  v_solicitud integer := fnosolicitudprestamosiguiente(1);
  v_m record;
BEGIN
  FOR v_m IN
    SELECT i.id, i.cliente, i.numero,
           (ARRAY[4000, 3000, 3500])[i.numero] AS monto,
           (ARRAY['TELEVISOR 32"', 'MAQUINA DE COSER SINGER', 'REFRIGERADOR 9 PIES'])[i.numero] AS articulo,
           (ARRAY['TV-55102', 'MC-7781', 'RF-30417'])[i.numero] AS serie,
           (ARRAY['F-20031', 'F-20032', 'F-20033'])[i.numero] AS factura
      FROM integrante i WHERE i.grupo = v_grupo AND i.activo = 1 AND i.numero <= 3 ORDER BY i.numero
  LOOP
    PERFORM iprestamo('GRP', 'CO1', 'ADM', v_grupo, v_m.id, v_m.cliente, 1, 1, 4, 1, '', 16, 60.0, 120.0,
                      (current_date + 7)::text, (current_date + 7 + 16 * 7)::text, (current_date + 14)::text, 0, 7,
                      0, 0, 0, 0.0, fcalificacionscoring(v_m.cliente), 0, 0, '', 0, 0, '', 0.0,
                      fcicloprestamo(v_m.cliente), fcalificacionburo(v_m.cliente), 'PR1', v_m.monto,
                      current_date::text, v_solicitud, 1, v_m.articulo, v_m.serie, v_m.factura);
  END LOOP;
END $$;
