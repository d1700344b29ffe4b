-- Branch SUR: twenty client files at addresses of Temixco, Xochitepec and Emiliano Zapata (their
-- colonias, postal codes and localities from the branch's catalogues), two borrower groups of
-- eight (clients 1 to 8 and 9 to 16) and four individual clients (17 to 20), promoted by its
-- manager. Their ids are the branch's own: 1 to 20, as CENTRO's first twenty.
DO $demo$
DECLARE
  v_sucursal integer := (SELECT id FROM sucursal WHERE clave = 'SUR');
  v_colonias integer[];
  v_colmun integer[];
  v_cps integer[];
  v_localidades integer[];
  v_mujeres text[] := ARRAY['MARGARITA', 'LORENA', 'TERESA', 'ADRIANA', 'IRMA', 'GABRIELA', 'FABIOLA', 'NORMA',
    'REBECA', 'SILVIA', 'ALMA', 'OLGA', 'MARTHA', 'ELVIRA', 'ERIKA', 'CARMEN'];
  v_hombres text[] := ARRAY['ARTURO', 'ROBERTO', 'SERGIO', 'ALFREDO'];
  v_apellidos text[] := ARRAY['OCAMPO', 'BAHENA', 'ALQUICIRA', 'SOTELO', 'ROMÁN', 'VERGARA', 'NAVA', 'ESTRADA',
    'SALGADO', 'URIÓSTEGUI', 'MEDINA', 'TAPIA', 'BRITO', 'CORTÉS'];
  v_calles text[] := ARRAY['EMILIANO ZAPATA', 'AV. CUAUHTÉMOC', 'PLUTARCO ELÍAS CALLES', 'FRANCISCO I. MADERO',
    'CALLE DEL RÍO', 'NICOLÁS BRAVO'];
BEGIN
  -- Colonias of three municipalities of the branch's state, each with its postal code and a
  -- locality of the same municipality.
  SELECT array_agg(c.coloniaid ORDER BY c.n), array_agg(c.municipioid ORDER BY c.n),
         array_agg(c.codigopostal ORDER BY c.n), array_agg(c.localidad ORDER BY c.n)
    INTO v_colonias, v_colmun, v_cps, v_localidades
    FROM (SELECT k.coloniaid, k.municipioid, k.codigopostal,
                 row_number() OVER (ORDER BY m.nombremunicipio <> 'TEMIXCO', k.municipioid, k.coloniaid) AS n,
                 (SELECT min(l.localidadid) FROM localidad l WHERE l.municipioid = k.municipioid) AS localidad
            FROM sucursal s
            JOIN municipio m ON m.estadoid = s.estado
            JOIN colonia k ON k.municipioid = m.municipioid
           WHERE s.id = v_sucursal AND m.nombremunicipio IN ('TEMIXCO', 'XOCHITEPEC', 'EMILIANO ZAPATA')) c
   WHERE c.n <= 10 OR c.n % 7 = 0;
  IF v_colonias IS NULL OR array_position(v_localidades, NULL) IS NOT NULL THEN
    RAISE EXCEPTION 'El catálogo de la sucursal SUR no tiene las colonias y localidades de su estado';
  END IF;

  CREATE TEMP TABLE demo_cliente ON COMMIT DROP AS
  SELECT i, CASE WHEN i <= 16 OR i % 2 = 0 THEN 1 ELSE 0 END AS sexo,
         current_date - 60 - (i * 37 % 300) AS fechasolicitud,
         date '1965-05-01' + (i * 1237 % 12000) AS fechanacimiento,
         v_apellidos[1 + (i * 5) % cardinality(v_apellidos)] AS paterno,
         v_apellidos[1 + (i * 3 + 4) % cardinality(v_apellidos)] AS materno,
         1 + (i * 7) % cardinality(v_colonias) AS domicilio
    FROM generate_series(1, 20) AS i;
  ALTER TABLE demo_cliente ADD COLUMN nombre text;
  UPDATE demo_cliente SET nombre = CASE WHEN sexo = 1 THEN v_mujeres[1 + (i * 5) % cardinality(v_mujeres)]
                                        ELSE v_hombres[1 + i % cardinality(v_hombres)] END;

  INSERT INTO cliente (sucursal, promotor, usuario, medioentero, motivoingreso, municipionacimiento,
    estadonacimiento, tipovivienda, regimenbienes, estadocivil, tipocliente, tipopersona, estatus, localidad,
    colonia, municipio, estado, ocupacion, nivelestudios, conyuge, empresa, ocupacionconyuge, empresaconyuge,
    nosolicitud, fechasolicitud, clave, nombre, paterno, materno, telefonocasa, telefonotrabajo, celular,
    telefonorecados, fechanacimiento, edad, rfc, curp, ife, correo, calle, noexterior, nointerior, entrecalles,
    referencia, cp, sexo, tiempovivienda, ingresomensual, ingresoextra, gastomensual, dependientes,
    edadesdependientes, compromisoahorro, periodoahorro, negociopropio, horariotrabajo, horariodomicilio, puesto,
    observaciones, gastoalimentos, gastoluz, gastoagua, gastorenta, motivobaja)
  SELECT v_sucursal, 'GSU', 'GSU', 1 + d.i % 7, CASE WHEN d.i <= 16 THEN 3 ELSE 1 + d.i % 5 END,
         v_colmun[d.domicilio], s.estado, 1 + d.i % 5, 1, 1, 1, 1, 2,
         v_localidades[d.domicilio], v_colonias[d.domicilio], v_colmun[d.domicilio], s.estado,
         (SELECT min(o.id) FROM socupacion(NULL) AS o(id)), 1 + d.i % 7, 0, 0, 0, 0,
         fnosolicitudsiguiente(), d.fechasolicitud, fclaveclientesiguiente(v_sucursal),
         d.nombre, d.paterno, d.materno,
         '777' || lpad((d.i * 7919 % 10000000)::text, 7, '0'), '', '777' || lpad((d.i * 104729 % 10000000)::text, 7, '0'), '',
         d.fechanacimiento, date_part('year', age(current_date, d.fechanacimiento))::integer,
         upper(translate(left(d.paterno, 2) || left(d.materno, 1) || left(d.nombre, 1), 'ÁÉÍÓÚÑÜ', 'AEIOUXU'))
           || to_char(d.fechanacimiento, 'YYMMDD') || chr(75 + d.i % 10) || chr(65 + (d.i * 3) % 26) || (d.i % 10),
         upper(translate(left(d.paterno, 2) || left(d.materno, 1) || left(d.nombre, 1), 'ÁÉÍÓÚÑÜ', 'AEIOUXU'))
           || to_char(d.fechanacimiento, 'YYMMDD') || CASE WHEN d.sexo = 1 THEN 'M' ELSE 'H' END || 'MSRN'
           || chr(65 + d.i % 26) || (d.i % 10),
         lpad((d.i * 982453 % 10000000000000)::text, 13, '0'), '',
         v_calles[1 + d.i % cardinality(v_calles)], (3 + d.i * 13 % 200)::text, '',
         v_calles[1 + (d.i + 2) % cardinality(v_calles)] || ' Y ' || v_calles[1 + (d.i + 4) % cardinality(v_calles)],
         CASE d.i % 3 WHEN 0 THEN 'FRENTE A LA CANCHA' WHEN 1 THEN 'PORTÓN BLANCO' ELSE 'JUNTO A LA PAPELERÍA' END,
         v_cps[d.domicilio], d.sexo, (2 + d.i % 10) || ' AÑOS',
         4000 + (d.i * 733 % 9000), 0, 2500 + (d.i * 311 % 4000), d.i % 4, '', 100 + (d.i % 5) * 50, 1 + d.i % 4,
         CASE WHEN d.i <= 16 THEN 1 ELSE 0 END, '09:00 A 18:00', '19:00 A 08:00',
         CASE WHEN d.i <= 16 THEN 'COMERCIANTE' ELSE 'EMPLEADO(A)' END, '',
         1300 + d.i * 20, 280, 150, 0, 0
    FROM demo_cliente d CROSS JOIN sucursal s
   WHERE s.id = v_sucursal
   ORDER BY d.i;

  INSERT INTO clienteestatus (cliente, fecha, estatus, motivobaja, usuario)
  SELECT c.id, c.fechasolicitud, 2, 0, c.usuario FROM cliente c;

  -- Two groups of eight.
  INSERT INTO grupo (sucursal, nombre, integrantes, horapago)
  VALUES (v_sucursal, 'LAS BUGAMBILIAS', 8, '10:00'), (v_sucursal, 'MUJERES DE TEMIXCO', 8, '17:00');
  INSERT INTO integrante (cliente, grupo, numero, activo)
  SELECT c.id, g.id, (c.id - 1) % 8 + 1, 1
    FROM cliente c JOIN grupo g ON g.id = (c.id - 1) / 8 + 1
   WHERE c.id <= 16;

  INSERT INTO clientepld (cliente, nivelriesgo) SELECT c.id, 1 FROM cliente c;
END;
$demo$;
